#pragma once
// Base of every behaviour attached to a scene object. The engine calls the lifecycle hooks in
// this order: Awake, OnEnable, Start (before the first frame or fixed step it takes part in),
// then FixedUpdate per fixed step, Update per frame, LateUpdate after the frame; OnDisable when
// it or its object switches off, OnDestroy when destroyed; app pause, resume and quit go to all.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class GameObject;
class Engine;
class Collider;

class Component {
public:
    Component() : token_(std::make_shared<const char>(0)) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Routines run on this component and end when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Calls fn after the given seconds of game time, unless cancelled or the object switches off.
    RoutineHandle Invoke(std::function<void()> fn, float seconds);
    RoutineHandle InvokeRepeating(std::function<void()> fn, float firstDelay, float interval);
    void CancelInvoke();

    const LifeToken& Token() const { return token_; }

    // The per-frame and physics hooks a class overrides. The frame loop and the physics world
    // visit a component only for these: most components (goods, colliders, meshes) have none,
    // and a scene holds thousands of them.
    enum Hook : uint8_t {
        kFixedUpdateHook = 1,
        kUpdateHook = 2,
        kLateUpdateHook = 4,
        kTriggerEnterHook = 8,
        kTriggerStayHook = 16,
        kTriggerExitHook = 32,
        kCollisionEnterHook = 64,
    };
    template <typename T>
    static constexpr uint8_t HooksOf() {
        using Frame = void (Component::*)();
        using Contact = void (Component::*)(Collider&);
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Frame>) hooks |= kFixedUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::Update), Frame>) hooks |= kUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Frame>) hooks |= kLateUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Contact>) hooks |= kTriggerEnterHook;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), Contact>) hooks |= kTriggerStayHook;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), Contact>) hooks |= kTriggerExitHook;
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), Contact>) hooks |= kCollisionEnterHook;
        return hooks;
    }
    bool Overrides(Hook hook) const { return (hooks_ & hook) != 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks, called on the components of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    LifeToken token_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool destroyed_ = false;
    uint8_t hooks_ = 0;
    std::vector<RoutineHandle> routines_;
    std::vector<RoutineHandle> invokes_;
};

}  // namespace platform

#pragma once
// Runs every tween once per frame, after the components' Update, with the frame's game time (or
// the unscaled time for tweens that ask for it). A tween first moves on the frame after the one
// that made it, the way a routine started in Update first resumes on the next frame.
//
// Add it once at start-up: engine.AddSystem<TweenSystem>(). Components reach it with
// TweenSystem::Find(engine()).
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Tween.h"

namespace platform {

class Engine;

class TweenSystem : public EngineSystem {
public:
    template <typename Getter>
    using ValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

    // The system of the engine; logs an error when none was added (a set-up mistake).
    static TweenSystem* Find(const Engine& engine);

    // Generic tweens: the value is read with getter and written with setter. The value type is
    // the getter's: float, Vector2, Vector3, Color or Quaternion. Bind lambdas that touch a
    // component or object to it (the overloads with a target, or SetTarget), so a destroyed
    // target ends the tween instead of the lambda reaching freed memory.
    template <typename Getter, typename Setter>
    Tween To(Getter getter, Setter setter, std::type_identity_t<ValueOf<Getter>> end, float duration) {
        return Add(MakeCore<ValueOf<Getter>>(std::move(getter), std::move(setter), end, duration));
    }
    template <typename Getter, typename Setter>
    Tween To(const Component& target, Getter getter, Setter setter, std::type_identity_t<ValueOf<Getter>> end,
             float duration) {
        return To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
    }
    template <typename Getter, typename Setter>
    Tween To(const GameObject& target, Getter getter, Setter setter,
             std::type_identity_t<ValueOf<Getter>> end, float duration) {
        return To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
    }
    // A plain float from one value to another, handed to the setter each frame.
    Tween Float(float from, float to, float duration, std::function<void(float)> setter);

    // Object helpers, bound to the object.
    Tween MoveLocal(GameObject& object, Vector3 localEnd, float duration);
    Tween Move(GameObject& object, Vector3 worldEnd, float duration);
    Tween Scale(GameObject& object, Vector3 end, float duration);
    Tween Scale(GameObject& object, float uniformEnd, float duration);
    Tween RotateLocal(GameObject& object, Quaternion localEnd, float duration);
    Tween Rotate(GameObject& object, Quaternion worldEnd, float duration);

    // Ends every tween bound to the target; with complete, each lands on its final value and
    // makes its completion call. Returns how many tweens were ended.
    int Kill(const GameObject& target, bool complete = false);
    int Kill(const Component& target, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const GameObject& target) const;
    bool IsTweening(const Component& target) const;
    size_t ActiveCount() const;

    void BeginFrame() override;
    void Update(float dt) override;

private:
    template <typename T, typename Getter, typename Setter>
    struct TypedDriver final : Tween::Core::Driver {
        TypedDriver(Getter g, Setter s, T e) : getter(std::move(g)), setter(std::move(s)), end(e) {}
        void Begin() override { start = getter(); }
        void Apply(float t) override { setter(Tween::Interpolate(start, end, t)); }
        Getter getter;
        Setter setter;
        T start{};
        T end;
    };

    template <typename T, typename Getter, typename Setter>
    static std::shared_ptr<Tween::Core> MakeCore(Getter getter, Setter setter, T end, float duration) {
        auto core = std::make_shared<Tween::Core>();
        core->driver =
            std::make_unique<TypedDriver<T, Getter, Setter>>(std::move(getter), std::move(setter), end);
        core->duration = CheckedDuration(duration);
        return core;
    }
    static float CheckedDuration(float duration);
    Tween Add(std::shared_ptr<Tween::Core> core);
    int KillTarget(const void* id, bool complete);
    bool Tweening(const void* id) const;
    void Step(float deltaTime, float unscaledDeltaTime);

    std::vector<std::shared_ptr<Tween::Core>> active_;
    std::vector<std::shared_ptr<Tween::Core>> pending_;  // made since the frame began
};

}  // namespace platform

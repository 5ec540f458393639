#pragma once
// The animation controller component of a character or prop: it plays one state of its
// controller at a time, keeps the controller's parameters, follows its transitions, and fires the
// events of the playing clip on the object's receivers (see AnimationEvents). The animation
// system steps it once per frame with game time, after the components' Update.
//
// Mistakes in names are logged once per name and otherwise ignored: playing a missing state
// leaves the current one playing, an unknown parameter reads as false / 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimationPlayhead.h"
#include "platform/AnimatorController.h"
#include "platform/Component.h"

namespace platform {

class Animator : public Component {
public:
    // Multiplies every state's speed; 0 holds the pose and fires nothing.
    float speed = 1;
    // Steps with unscaled time, for interface animations that play while the game is paused.
    bool unscaledTime = false;
    // Off (the default), switching the object off and on again starts over from the default
    // state with the parameters at their defaults, as a freshly made character would.
    bool keepStateOnDisable = false;

    // Starts the default state with every parameter at its default.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }
    bool HasController() const { return controller_ != nullptr; }

    // Plays the state from its start, or lets it go on if it is already playing.
    void Play(std::string_view state);
    // Plays the state from the normalized time (0 start, 1 end) even if it is already playing.
    void Play(std::string_view state, float normalizedTime);
    bool HasState(std::string_view state) const;
    // Empty without a controller.
    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const;
    // Time in the current state over its clip length; its whole part counts finished loops, and
    // it goes past 1 once a clip that does not loop has ended.
    float NormalizedTime() const;
    float CurrentStateLength() const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Registers a receiver for an event of this object's clips (see AnimationEvents).
    void OnEvent(std::string name, const Component& owner, std::function<void()> fn);

    // Back to the default state at its start and every parameter at its default.
    void Rebind();
    // One step of the given seconds (scaled by speed); 0 only applies due transitions.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    int Param(std::string_view name, AnimatorParameterType type) const;
    void WarnOnce(const std::string& key, const std::function<void()>& log) const;
    void Enter(int state, double time);
    void ApplyTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool FireEvent(const AnimationEvent& e, uint64_t serial, bool wasLive);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = -1;
    // The state's index, or -1 after logging (once) why it cannot play.
    int PlayableState(std::string_view state);
    AnimationPlayhead head_;
    uint64_t serial_ = 0;  // changes whenever the playing state or its time is set
    bool advancing_ = false;
    bool bound_ = false;  // state and parameters are set up since the last switch-off
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace platform

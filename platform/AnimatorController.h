#pragma once
// The shared description behind animators: named states (each a clip with a playing speed),
// parameters with their defaults, and transitions that switch states when parameters say so. One
// controller serves every character built from the same template; build it once, then hand it
// to each Animator (it is not changed afterwards).
//
//   auto c = std::make_shared<AnimatorController>("Customer");
//   c->AddState("Idle", 2.0f, true).AddState("Wait1", 3.0f)
//       .AddEvent("Wait1", 3.0f, "FalseWait")
//       .AddFloat("Speed").AddBool("wait1")
//       .AddAnyStateTransition("Wait1", {{"wait1", AnimatorConditionMode::If}})
//       .AddTransition("Wait1", "Idle", {{"wait1", AnimatorConditionMode::IfNot}});
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimationClip.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    AnimationClip clip;
    float speed = 1;
    const std::string& Name() const { return clip.Name(); }
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the state's normalized time reaches it.
    std::optional<float> exitTime;
    // The parameter each condition tests, by index: looked up once, not on every step.
    std::vector<int> parameters;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

    // The first state added is the default one. A second state of the same name is refused.
    AnimatorController& AddState(std::string name, float length, bool loop = false, float speed = 1);
    AnimatorController& AddState(AnimationClip clip, float speed = 1);
    AnimatorController& AddEvent(std::string_view state, float time, std::string functionName);
    AnimatorController& SetDefaultState(std::string_view state);

    AnimatorController& AddFloat(std::string name, float value = 0);
    AnimatorController& AddInt(std::string name, int value = 0);
    AnimatorController& AddBool(std::string name, bool value = false);
    AnimatorController& AddTrigger(std::string name);

    // Transitions are tried after each step, those from any state first, in the order added; the
    // first whose conditions all hold is taken and consumes the triggers it tested. A transition
    // naming an unknown state or parameter is logged and left out.
    AnimatorController& AddTransition(std::string_view from, std::string_view to,
                                      std::vector<AnimatorCondition> conditions,
                                      std::optional<float> exitTime = std::nullopt);
    AnimatorController& AddAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions);

    const std::string& Name() const { return name_; }
    int FindState(std::string_view name) const;
    const AnimatorState& State(int index) const { return states_[static_cast<size_t>(index)]; }
    size_t StateCount() const { return states_.size(); }
    int DefaultState() const { return defaultState_; }
    int FindParameter(std::string_view name) const;
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

private:
    AnimatorController& AddParameter(AnimatorParameter p);
    bool CheckConditions(const std::vector<AnimatorCondition>& conditions, std::string_view to) const;
    void AddChecked(int from, int to, std::vector<AnimatorCondition> conditions, std::optional<float> exitTime);

    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace platform

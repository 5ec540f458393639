/*
 * Builds the state machine data that animators read: states, parameters and transitions, each
 * appended to its own list and afterwards referred to by index. A builder call checks its input
 * first, logs and leaves the controller unchanged if it refuses, and returns the controller either
 * way, so a chain of calls carries on. Names are resolved at the time of the call, so states and
 * parameters have to be added before the events, transitions or default state that name them.
 */
#include "platform/AnimatorController.h"

#include <cmath>

#include "platform/Log.h"

namespace platform {

AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop, float speed) {
    return AddState(AnimationClip(std::move(name), length, loop), speed);
}

// The other overload ends up here too, so both get the same checks. Names stay unique, which lets
// a lookup stop at its first match.
AnimatorController& AnimatorController::AddState(AnimationClip clip, float speed) {
    if (FindState(clip.Name()) >= 0) {
        Log::Error("Controller '{}' already has a state named '{}'", name_, clip.Name());
        return *this;
    }
    // Only infinite or NaN speeds are replaced; zero and negative ones are stored as given.
    if (!std::isfinite(speed)) {
        Log::Error("State '{}' of controller '{}' has speed {}; using 1", clip.Name(), name_, speed);
        speed = 1;
    }
    states_.push_back(AnimatorState{std::move(clip), speed});
    // defaultState_ is -1 only while there are no states, so the first one added takes index 0 and
    // later ones leave it alone.
    if (defaultState_ < 0) defaultState_ = 0;
    return *this;
}

AnimatorController& AnimatorController::AddEvent(std::string_view state, float time,
                                                 std::string functionName) {
    int i = FindState(state);
    if (i < 0) {
        Log::Error("Controller '{}' has no state '{}' for event '{}'", name_, state, functionName);
        return *this;
    }
    // The event goes into the clip held by this controller's state, so every animator sharing the
    // controller sees it.
    states_[static_cast<size_t>(i)].clip.AddEvent(time, std::move(functionName));
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view state) {
    int i = FindState(state);
    if (i < 0) {
        Log::Error("Controller '{}' has no state '{}' to start in", name_, state);
        return *this;
    }
    defaultState_ = i;
    return *this;
}

// Shared end of the four typed adders. Names are unique across all types: a bool cannot reuse the
// name of a float.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter p) {
    if (FindParameter(p.name) >= 0) {
        Log::Error("Controller '{}' already has a parameter named '{}'", name_, p.name);
        return *this;
    }
    parameters_.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float value) {
    // Only the default matching the type carries the caller's value; the other two are filled with
    // zero or false.
    return AddParameter({std::move(name), AnimatorParameterType::Float, value, 0, false});
}

AnimatorController& AnimatorController::AddInt(std::string name, int value) {
    return AddParameter({std::move(name), AnimatorParameterType::Int, 0, value, false});
}

AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
    return AddParameter({std::move(name), AnimatorParameterType::Bool, 0, 0, value});
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), AnimatorParameterType::Trigger, 0, 0, false});
}

// Stops at the first unknown parameter, so one call logs at most one. An empty list passes, which
// is why both callers test for emptiness themselves. The target name is used only in the log text.
bool AnimatorController::CheckConditions(const std::vector<AnimatorCondition>& conditions,
                                         std::string_view to) const {
    for (const AnimatorCondition& c : conditions) {
        if (FindParameter(c.parameter) < 0) {
            Log::Error("Controller '{}': transition to '{}' tests unknown parameter '{}'", name_, to,
                       c.parameter);
            return false;
        }
    }
    return true;
}

AnimatorController& AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      std::optional<float> exitTime) {
    int a = FindState(from), b = FindState(to);
    if (a < 0 || b < 0) {
        Log::Error("Controller '{}': transition '{}' -> '{}' names an unknown state", name_, from, to);
        return *this;
    }
    if (!CheckConditions(conditions, to)) return *this;
    // With neither, nothing would say when to leave the state. An exit time alone is enough: the
    // transition then depends on time only.
    if (conditions.empty() && !exitTime) {
        Log::Error("Controller '{}': transition '{}' -> '{}' has neither conditions nor exit time", name_,
                   from, to);
        return *this;
    }
    AddChecked(a, b, std::move(conditions), exitTime);
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string_view to,
                                                              std::vector<AnimatorCondition> conditions) {
    int b = FindState(to);
    if (b < 0) {
        Log::Error("Controller '{}': transition from any state to unknown state '{}'", name_, to);
        return *this;
    }
    if (!CheckConditions(conditions, to)) return *this;
    if (conditions.empty()) {
        // Without a condition it would fire on every step.
        Log::Error("Controller '{}': transition from any state to '{}' needs a condition", name_, to);
        return *this;
    }
    // -1 as the source marks a transition from any state. FindState also returns -1 for a miss, so
    // AddTransition must reject unknown names before it calls AddChecked.
    AddChecked(-1, b, std::move(conditions), std::nullopt);
    return *this;
}

// Parameters are only ever added, so an index found here stays the parameter's.
void AnimatorController::AddChecked(int from, int to, std::vector<AnimatorCondition> conditions,
                                    std::optional<float> exitTime) {
    // Entry i is the index of the parameter that condition i tests, so both lists must keep the
    // same order and length. It is filled before conditions is moved from. With parameters Speed
    // (0) and wait1 (1), a single condition on wait1 gives {1}.
    std::vector<int> parameters;
    for (const AnimatorCondition& c : conditions) parameters.push_back(FindParameter(c.parameter));
    transitions_.push_back(AnimatorTransition{from, to, std::move(conditions), exitTime, std::move(parameters)});
}

// Linear search returning the position in states_, or -1. States are only appended, so an index
// stored in a transition or as the default stays right.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].Name() == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace platform

/*
 * Runs a state machine over clips: one state is current, head_ marks the position in its clip, and
 * values_ holds this animator's own parameter values, while the controller is only read. Advance
 * moves the head, sends the events it passes, then lets ApplyTransitions change state. Changes of
 * state go through Enter or Rebind, which raise serial_; a step compares that number to notice
 * that a handler has moved the animation. SetController has to come first, since without a
 * controller there are no states or parameters to use.
 */
#include "platform/Animator.h"

#include <cmath>

#include "platform/AnimationEvents.h"
#include "platform/AnimationSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

namespace {
const std::string kNoState;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// Keys such as "state:X" and "param:X" carry the kind of problem, so a state and a parameter with
// the same name are each reported. Rebind does not clear the keys.
void Animator::WarnOnce(const std::string& key, const std::function<void()>& log) const {
    if (warned_.insert(key).second) log();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    values_.clear();
    state_ = -1;
    // Raised even when no default state is entered, so a step in progress still notices that its
    // state is gone.
    ++serial_;
    bound_ = true;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->Parameters())
        values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    if (controller_->DefaultState() >= 0) Enter(controller_->DefaultState(), 0);
}

void Animator::Enter(int state, double time) {
    state_ = state;
    head_.Jump(time);
    ++serial_;
}

int Animator::PlayableState(std::string_view state) {
    if (!controller_) {
        WarnOnce("controller", [&] { Log::Error("Animator on '{}' has no controller", gameObject().name); });
        return -1;
    }
    int i = controller_->FindState(state);
    if (i < 0) {
        WarnOnce(fmt::format("state:{}", state), [&] {
            Log::Error("Animator on '{}': controller '{}' has no state '{}'", gameObject().name,
                       controller_->Name(), state);
        });
    }
    return i;
}

void Animator::Play(std::string_view state) {
    int i = PlayableState(state);
    // Asking for the current state changes nothing, so this can be called every frame; the
    // overload with a time starts the state again.
    if (i >= 0 && i != state_) Enter(i, 0);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int i = PlayableState(state);
    if (i < 0) return;
    double at = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0;
    // A value of 0.5 in a 2 s clip starts at 1 s. Values above 1 are kept: 2.5 gives 5 s, half way
    // through the third pass if the clip loops.
    Enter(i, at * controller_->State(i).clip.Length());
}

bool Animator::HasState(std::string_view state) const {
    return controller_ && controller_->FindState(state) >= 0;
}

const std::string& Animator::CurrentState() const {
    return controller_ && state_ >= 0 ? controller_->State(state_).Name() : kNoState;
}

bool Animator::IsInState(std::string_view state) const {
    return state_ >= 0 && CurrentState() == state;
}

float Animator::CurrentStateLength() const {
    return controller_ && state_ >= 0 ? controller_->State(state_).clip.Length() : 0.0f;
}

float Animator::NormalizedTime() const {
    float length = CurrentStateLength();
    return length > 0 ? static_cast<float>(head_.Time() / length) : 0.0f;
}

// ---- parameters ----

int Animator::Param(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) {
        WarnOnce("controller", [&] { Log::Error("Animator on '{}' has no controller", gameObject().name); });
        return -1;
    }
    int i = controller_->FindParameter(name);
    if (i < 0) {
        WarnOnce(fmt::format("param:{}", name), [&] {
            Log::Warning("Animator on '{}': parameter '{}' does not exist", gameObject().name, name);
        });
        return -1;
    }
    // A trigger is also read and cleared through the bool calls.
    AnimatorParameterType actual = controller_->Parameters()[static_cast<size_t>(i)].type;
    bool boolish = type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger;
    // The allowance goes one way: SetBool works on a trigger, but SetTrigger on a bool is warned
    // about and ignored.
    if (actual != type && !boolish) {
        WarnOnce(fmt::format("type:{}", name), [&] {
            Log::Warning("Animator on '{}': parameter '{}' is a {}, not a {}", gameObject().name, name,
                         TypeName(actual), TypeName(type));
        });
        return -1;
    }
    return i < static_cast<int>(values_.size()) ? i : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) values_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, AnimatorParameterType::Int); i >= 0) values_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition that uses it is taken, or ResetTrigger, SetBool or Rebind
    // clears it.
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0)
        values_[static_cast<size_t>(i)].b = false;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- stepping ----

void Animator::OnEvent(std::string name, const Component& owner, std::function<void()> fn) {
    AnimationEvents::Of(gameObject()).On(std::move(name), owner, std::move(fn));
}

// Tells the playhead whether to go on. An event without a receiver is reported but does not stop
// the step. wasLive covers an animator that was already off when Advance was called: being off is
// then not the handler's doing, so the step continues.
bool Animator::FireEvent(const AnimationEvent& e, uint64_t serial, bool wasLive) {
    if (AnimationEvents::Send(gameObject(), e.functionName) == 0) {
        WarnOnce(fmt::format("event:{}", e.functionName), [&] {
            Log::Error("Animation event '{}' on '{}' has no receiver", e.functionName, gameObject().name);
        });
    }
    // A handler that played another state, or switched this animator off, ends the step.
    return serial_ == serial && !(wasLive && !IsActiveAndEnabled());
}

void Animator::Advance(float deltaTime) {
    if (!controller_ || state_ < 0) return;
    if (advancing_) {
        Log::Warning("Animator on '{}' stepped from inside one of its own events; ignored",
                     gameObject().name);
        return;
    }
    advancing_ = true;
    // Held so a handler that swaps the controller cannot free the clip being read.
    std::shared_ptr<const AnimatorController> keep = controller_;
    const AnimatorState& st = keep->State(state_);
    float rate = speed * st.speed;
    // Written as a negation so that NaN, which is not >= 0, is caught along with negative rates.
    if (!(rate >= 0)) {
        WarnOnce("speed", [&] {
            Log::Warning("Animator on '{}' cannot play backwards (speed {}); holding still",
                         gameObject().name, rate);
        });
        rate = 0;
    }
    const uint64_t serial = serial_;
    const bool wasLive = IsActiveAndEnabled();
    bool undisturbed = head_.Advance(static_cast<double>(deltaTime) * rate, st.clip.Length(), st.clip.Loop(),
                                     st.clip.Events(),
                                     [&](const AnimationEvent& e) { return FireEvent(e, serial, wasLive); });
    // At rate 0 the playhead returns true without moving, so a paused animator still follows
    // transitions. If a handler entered another state, that choice stands for this step.
    if (undisturbed && serial_ == serial) ApplyTransitions();
    advancing_ = false;
}

// Tests conditions[k] against parameters[k], so the two lists must pair up. A transition without
// conditions holds at once.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        const int i = t.parameters[k];
        if (i < 0 || i >= static_cast<int>(values_.size())) return false;
        const Value& v = values_[static_cast<size_t>(i)];
        AnimatorParameterType type = controller_->Parameters()[static_cast<size_t>(i)].type;
        // All types are compared as floats, with bools and triggers as 1 or 0. Ints are exact up
        // to 16,777,216; 16,777,217 is rounded to that same number.
        float number = type == AnimatorParameterType::Float ? v.f
                       : type == AnimatorParameterType::Int ? static_cast<float>(v.i)
                                                            : (v.b ? 1.0f : 0.0f);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = number != 0;
                break;
            case AnimatorConditionMode::IfNot:
                holds = number == 0;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Takes at most one transition per step. Those with from at -1, which apply in any state, are
// tried first, then those leaving the current state; within each group the first match in list
// order wins.
void Animator::ApplyTransitions() {
    const auto& transitions = controller_->Transitions();
    auto take = [&](const AnimatorTransition& t) {
        // Clears only the triggers this transition uses; others stay set for later transitions.
        for (const int i : t.parameters) {
            if (controller_->Parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(i)].b = false;
        }
        Enter(t.to, 0);
    };
    for (const AnimatorTransition& t : transitions) {
        // Skipping transitions into the current state keeps a bool that stays true from restarting
        // it on every step. A trigger skipped this way stays set.
        if (t.from != -1 || t.to == state_) continue;
        if (ConditionsHold(t)) return take(t);
    }
    for (const AnimatorTransition& t : transitions) {
        if (t.from != state_) continue;
        // NormalizedTime counts whole loops too: an exitTime of 0.75 in a 2 s clip is reached at
        // 1.5 s and stays reached in later passes. The overshoot is not carried over, as the new
        // state starts at 0.
        if (t.exitTime && NormalizedTime() < *t.exitTime) continue;
        if (ConditionsHold(t)) return take(t);
    }
}

void Animator::OnEnable() {
    if (auto* system = AnimationSystem::Find(engine())) system->Register(*this);
    // An animator given its controller before being enabled is already bound, so parameters set in
    // between are kept.
    if (!bound_) Rebind();
}

void Animator::OnDisable() {
    if (auto* system = engine().GetSystem<AnimationSystem>()) system->Unregister(*this);
    // State and values can still be read while switched off; the next OnEnable resets them through
    // Rebind.
    if (!keepStateOnDisable) bound_ = false;
}

}  // namespace platform

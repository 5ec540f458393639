/*
 * Switches a component on and off and runs its routines and timed calls. Invoke and
 * InvokeRepeating wrap a function in a small routine and start it through StartRoutine, then also
 * keep its handle in invokes_. CancelInvoke can thus stop the timed calls alone, while
 * StopAllRoutines stops everything.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so on an inactive or half-built object the choice is remembered
    // without running a hook.
    if (destroyed_ || !owner_ || owner_->constructing_ || !owner_->ActiveInHierarchy()) return;
    if (on)
        engine().ComponentBecameLive(*this);
    else if (live_) {
        // Only a component whose OnEnable has run gets here, which keeps the two hooks paired.
        live_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy() && live_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || !owner_ || !owner_->ActiveInHierarchy() || owner_->IsDestroyed()) {
        Log::Error("Routine not started: object '{}' is inactive or destroyed", owner_ ? owner_->name : "?");
        return {};
    }
    std::erase_if(routines_, [](const RoutineHandle& h) { return !h.IsRunning(); });
    RoutineHandle h = engine().routines.Start(std::move(routine), this);
    if (h.IsRunning()) routines_.push_back(h);
    return h;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    // Moving the list out first means that a change to routines_ during a Stop cannot disturb the
    // loop.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& h : routines) h.Stop();
    auto invokes = std::move(invokes_);
    invokes_.clear();
    for (auto& h : invokes) h.Stop();
}

namespace {
// The function is taken by value because the coroutine outlives this call; a reference could
// dangle after the wait.
Routine DelayedCall(double delay, std::function<void()> fn) {
    co_await WaitSeconds(delay);
    fn();
}
Routine RepeatingCall(double delay, double interval, std::function<void()> fn) {
    co_await WaitSeconds(delay);
    for (;;) {
        fn();
        // A negative or NaN interval becomes 0.
        co_await WaitSeconds(interval > 0 ? interval : 0);
    }
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, float seconds) {
    RoutineHandle h = StartRoutine(DelayedCall(seconds, std::move(fn)));
    std::erase_if(invokes_, [](const RoutineHandle& r) { return !r.IsRunning(); });
    if (h.IsRunning()) invokes_.push_back(h);
    return h;
}

RoutineHandle Component::InvokeRepeating(std::function<void()> fn, float firstDelay, float interval) {
    RoutineHandle h = StartRoutine(RepeatingCall(firstDelay, interval, std::move(fn)));
    if (h.IsRunning()) invokes_.push_back(h);
    return h;
}

void Component::CancelInvoke() {
    for (auto& h : invokes_) h.Stop();
    invokes_.clear();
}

}  // namespace platform

/*
 * Links nested coroutines into one chain and records what the chain waits for. The frames of a
 * chain share one RoutineEntry, whose current is the innermost frame to resume. Awaiting a child
 * moves current down, and its end moves it back up. The awaitables fill the entry's wait, which
 * the scheduler checks before resuming.
 */
#include "platform/Routine.h"

#include <exception>

#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {

// A finished child passes control straight to its parent; a finished root marks the entry and
// returns to whoever resumed it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent && p.entry && !p.entry->finished) {
        p.entry->current = p.parent;
        return p.parent;
    }
    if (p.entry) p.entry->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing inside the handler is how the exception's type is recovered for the log.
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine stopped with an error: {}", e.what());
    } catch (...) {
        Log::Error("A routine stopped with an unknown error");
    }
    // Ends the whole chain: the final awaiter sees a finished entry and resumes no parent.
    if (entry) entry->finished = true;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    cp.parent = parent;
    // The child borrows the parent's entry, so its waits land where the scheduler looks. This must
    // precede the return, which starts the child.
    cp.entry = parent.promise().entry;
    if (cp.entry) cp.entry->current = child;
    return child;
}

namespace {
// Needs a started routine: the entry pointer is null until then.
RoutineEntry& EntryOf(Routine::Handle h) {
    return *h.promise().entry;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& w = EntryOf(h).wait;
    w.kind = RoutineWait::Kind::GameTime;
    // Stored as a deadline: waiting 0.5 at game time 12 gives 12.5.
    w.until = Time::GameTime() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& w = EntryOf(h).wait;
    w.kind = RoutineWait::Kind::RealTime;
    w.until = Time::RealTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = EntryOf(h).wait;
    w.kind = RoutineWait::Kind::Frame;
    w.frame = Time::FrameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& w = EntryOf(h).wait;
    w.kind = RoutineWait::Kind::Until;
    // Can be moved out because await_ready has already made its one call.
    w.condition = std::move(condition);
}

void WaitFor::await_suspend(Routine::Handle h) const {
    auto& w = EntryOf(h).wait;
    w.kind = RoutineWait::Kind::Other;
    // A weak link, so waiting does not keep the other routine alive.
    w.other = handle.Entry();
}

}  // namespace platform

/*
 * Start puts a routine in a shared entry and runs it at once; from then on Tick resumes it when
 * Ready finds its wait over. Stopping only sets a flag: the coroutine frame is released later, by
 * Resume, Tick or Compact, and Compact drops the entry. The ticking_ and running flags keep that
 * clean-up away from a list being walked and from a frame still executing.
 */
#include "platform/RoutineScheduler.h"

#include "platform/Time.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid()) return {};
    auto entry = std::make_shared<RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = owner;
    Routine::Handle h = routine.Release();
    h.promise().entry = entry.get();
    entry->root = Routine(h);
    entry->current = h;
    entries_.push_back(entry);
    Resume(*entry);
    return RoutineHandle(entry);
}

bool RoutineScheduler::Ready(const RoutineEntry& e) const {
    switch (e.wait.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::GameTime:
            return Time::GameTime() >= e.wait.until;
        case RoutineWait::Kind::RealTime:
            return Time::RealTime() >= e.wait.until;
        case RoutineWait::Kind::Frame:
            // Strictly later: a wait holding frame 10 is over at frame 11, not within frame 10
            // itself.
            return Time::FrameCount() > e.wait.frame;
        case RoutineWait::Kind::Until:
            return e.wait.condition && e.wait.condition();
        case RoutineWait::Kind::Other: {
            auto other = e.wait.other.lock();
            // A routine whose entry is already gone counts as over, so the waiter cannot hang on
            // it.
            return !other || other->finished || other->stopped;
        }
    }
    return true;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    // Cleared before resuming, so a wait set while the routine runs survives for the next Ready
    // check.
    e.wait = {};
    e.running = true;
    e.current.resume();
    e.running = false;
    if (e.finished || e.stopped) e.root = Routine();  // frees every nested frame
}

void RoutineScheduler::Tick() {
    ticking_ = true;
    const size_t count = entries_.size();  // routines started during the tick wait a frame
    for (size_t i = 0; i < count; ++i) {
        // Entries are only erased after the tick, so the pointer outlives a resumed routine
        // that starts others and grows the vector.
        RoutineEntry* e = entries_[i].get();
        if (e->finished || e->stopped) {
            e->root = Routine();
            continue;
        }
        if (Ready(*e)) Resume(*e);
    }
    ticking_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const std::shared_ptr<RoutineEntry>& e) {
        // A routine may reach StopAll while Start is still running it, outside a tick. Its frame
        // must not be destroyed under it, so Resume frees it on return.
        if (e->running) return false;
        if (e->stopped || e->finished) {
            e->root = Routine();
            return true;
        }
        return false;
    });
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) e->stopped = true;
    // Tick indexes entries_ up to a count taken earlier, so erasing during a tick is left to its
    // closing Compact.
    if (!ticking_) Compact();
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += (!e->finished && !e->stopped) ? 1 : 0;
    return n;
}

}  // namespace platform

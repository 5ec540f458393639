#pragma once
// Owns every started routine and resumes those whose wait is over, once per frame.
#include <memory>
#include <vector>

#include "platform/Routine.h"

namespace platform {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait, as a started routine does.
    RoutineHandle Start(Routine routine, Component* owner);
    // Resumes every routine whose wait is satisfied; routines started meanwhile wait for the next tick.
    void Tick();
    void StopAll();
    size_t Count() const;

private:
    void Resume(RoutineEntry& entry);
    bool Ready(const RoutineEntry& entry) const;
    void Compact();

    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    uint64_t nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace platform

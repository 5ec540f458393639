/*
 * Collects actions under a lock and runs them, in posting order, on the thread that calls Drain.
 */
#include "platform/MainThreadQueue.h"

#include <exception>

#include "platform/Log.h"

namespace platform {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping lets the actions run with the mutex free, so one of them can call Post without
        // deadlocking.
        batch.swap(queue_);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("A main-thread action failed: {}", e.what());
        }
    }
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace platform

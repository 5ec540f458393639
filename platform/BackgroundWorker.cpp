/*
 * Runs queued actions one at a time on a single named thread. Enqueue hands an action over under
 * the mutex and wakes the thread, whose loop takes it out under the same mutex and calls it with
 * the mutex released. Stop sets a flag, then waits until the loop has emptied the queue.
 */
#include "platform/BackgroundWorker.h"

#include <pthread.h>

#include <exception>

#include "platform/Log.h"

namespace platform {

BackgroundWorker::BackgroundWorker(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Run(); });
}

BackgroundWorker::~BackgroundWorker() {
    Stop();
}

bool BackgroundWorker::Enqueue(std::function<void()> action) {
    if (!action) return false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(action));
    }
    wake_.notify_one();
    return true;
}

void BackgroundWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // After the join the thread is no longer joinable, so the destructor may follow an explicit
    // Stop.
    if (thread_.joinable()) thread_.join();
}

size_t BackgroundWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void BackgroundWorker::Run() {
    // Linux limits thread names to 15 characters.
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    for (;;) {
        std::function<void()> action;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Empty here means the wait ended for stopping, so actions queued before Stop still
            // run.
            if (queue_.empty()) return;
            action = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("{}: a background action failed: {}", name_, e.what());
        } catch (...) {
            Log::Error("{}: a background action failed", name_);
        }
    }
}

}  // namespace platform

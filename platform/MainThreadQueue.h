#pragma once
// Actions posted from any thread to run on the main thread. They run when the engine drains the
// queue on a following frame, never inside Post, so a caller never re-enters itself.
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
    void Post(std::function<void()> action);
    // Runs what was posted before this call; actions posted while draining wait for the next one.
    void Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace platform

#pragma once
// One named background thread draining a first-in-first-out queue of actions. Anything that
// touches the scene must be posted back through the engine's main-thread queue.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class BackgroundWorker {
public:
    explicit BackgroundWorker(std::string name);
    ~BackgroundWorker();  // finishes queued actions, then joins
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Returns false once the worker is stopping.
    bool Enqueue(std::function<void()> action);
    void Stop();
    const std::string& Name() const { return name_; }
    size_t Pending() const;

private:
    void Run();
    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform

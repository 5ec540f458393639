#pragma once
// Routines: timed behaviour written as C++20 coroutines that resume across frames.
//
//   Routine Blink(Image& img) {
//       co_await WaitSeconds(0.5f);      // game (scaled) time
//       co_await WaitRealSeconds(1.0f);  // unscaled time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherRoutine();         // runs nested, continues when it ends
//       co_await WaitFor(handle);        // waits until another started routine ends
//   }
//
// A routine does nothing until a component starts it; the scheduler then resumes it after each
// frame's Update once its wait is over.
//
// GCC 12 can destroy the temporaries of a co_await expression twice, so a WaitUntil condition
// may capture only what is trivially destructible (references, plain pointers): the compiler
// refuses anything else. To wait on a Ref or a shared_ptr, loop on NextFrame() instead.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

class Component;
struct RoutineEntry;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Awaiting a routine inside another runs it nested; the child frame lives in this object,
    // which the awaiting frame owns, so stopping the outer routine frees the inner one too.
    NestedAwaiter operator co_await() & noexcept { return {handle_}; }
    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended routine waits for before the scheduler resumes it.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, Frame, Until, Other } kind = Kind::None;
    double until = 0;
    uint64_t frame = 0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineEntry> other;
};

// A started routine. Owned by the scheduler; handles watch it weakly.
struct RoutineEntry {
    uint64_t id = 0;
    Routine root;
    std::coroutine_handle<> current;  // innermost frame to resume
    RoutineWait wait;
    Component* owner = nullptr;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const {
        auto e = entry_.lock();
        return e && !e->finished && !e->stopped;
    }
    // A suspended routine's frame is freed at once; a running one ends at its next wait.
    void Stop() const {
        if (auto e = entry_.lock()) {
            e->stopped = true;
            if (!e->running) e->root = Routine();
        }
    }
    const std::weak_ptr<RoutineEntry>& Entry() const { return entry_; }

private:
    std::weak_ptr<RoutineEntry> entry_;
};

// Awaitables. Each stores its wait in the running routine's entry and suspends.
struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct WaitSeconds : WaitAwaiterBase {
    explicit WaitSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    double seconds;
};

struct WaitRealSeconds : WaitAwaiterBase {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    double seconds;
};

struct NextFrame : WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const;
};

struct WaitUntil : WaitAwaiterBase {
    template <typename Condition>
    explicit WaitUntil(Condition c) : condition(std::move(c)) {
        static_assert(std::is_trivially_destructible_v<Condition>,
                      "capture only references and plain pointers: GCC 12 destroys it twice");
    }
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    std::function<bool()> condition;
};

struct WaitFor : WaitAwaiterBase {
    explicit WaitFor(RoutineHandle h) : handle(std::move(h)) {}
    bool await_ready() const { return !handle.IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    RoutineHandle handle;
};

}  // namespace platform

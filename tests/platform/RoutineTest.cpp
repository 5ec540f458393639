/*
 * Checks coroutines that run on the engine's frames, along with delayed calls and work handed
 * between threads. A routine runs inside StartRoutine up to its first wait, and later frames
 * resume it once that wait is over. It ends by finishing, by throwing, by being stopped, or when
 * its object is deactivated or destroyed. The test routines write into variables of the test
 * through references, so those variables have to outlive them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/BackgroundWorker.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// An empty component: routines and delayed calls are started through a component, so the tests
// need one to own them.
struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    void Frame() { engine.Frame(1.0f / 30.0f); }
    Host& MakeHost(const char* name = "Host") { return engine.CreateObject(name).AddComponent<Host>(); }
    Engine engine;
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitSeconds(0.5);
    log.push_back("half-second");
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesOnFrames) {
    std::vector<std::string> log;
    auto& host = MakeHost();
    RoutineHandle h = host.StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Frame();
    EXPECT_EQ(log.size(), 2u);
    // Stops just short of the half second; the further 0.1 carries the total past it.
    engine.RunFor(0.45);
    EXPECT_EQ(log.size(), 2u);
    engine.RunFor(0.1);
    EXPECT_EQ(log.back(), "half-second");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine.routines.Count(), 0u);
}

Routine WaitGame(double s, bool& done) {
    co_await WaitSeconds(s);
    done = true;
}
Routine WaitReal(double s, bool& done) {
    co_await WaitRealSeconds(s);
    done = true;
}

TEST_F(RoutineTest, GameTimeWaitsStopWithTimeScaleRealTimeWaitsDoNot) {
    bool game = false, real = false;
    auto& host = MakeHost();
    host.StartRoutine(WaitGame(1.0, game));
    host.StartRoutine(WaitReal(1.0, real));
    Time::SetTimeScale(0);
    engine.RunFor(2.0);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    // No game time passed during the two seconds at scale 0, so the whole second is still to be
    // waited for.
    engine.RunFor(1.05);
    EXPECT_TRUE(game);
}

Routine Child(std::vector<int>& log) {
    log.push_back(2);
    co_await WaitSeconds(0.1);
    log.push_back(3);
}
Routine Parent(std::vector<int>& log) {
    log.push_back(1);
    // Awaiting a routine starts it at once, which is why 1 and 2 are both logged before any frame.
    // The parent goes on only when the child has finished.
    co_await Child(log);
    log.push_back(4);
    co_await WaitUntil([&] { return log.size() >= 5; });
    log.push_back(6);
}

TEST_F(RoutineTest, NestedRoutinesAndConditions) {
    std::vector<int> log;
    auto& host = MakeHost();
    host.StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    engine.RunFor(0.2);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    // The parent is waiting for five entries and has four. This push meets its condition, which
    // the next frame notices.
    log.push_back(5);
    Frame();
    EXPECT_EQ(log.back(), 6);
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StoppedByHandleAndByStopAll) {
    int a = 0, b = 0;
    auto& host = MakeHost();
    RoutineHandle ha = host.StartRoutine(Forever(a));
    host.StartRoutine(Forever(b));
    Frame();
    ha.Stop();
    Frame();
    // One tick comes from starting and one from the first frame; the stop comes before the second
    // frame. The other routine also runs in that frame and reaches 3.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    host.StopAllRoutines();
    Frame();
    EXPECT_EQ(b, 3);
    EXPECT_EQ(engine.routines.Count(), 0u);
}

// A routine must never outlive its object: deactivation and destruction end it, and a frame
// that touches the component after that would be a use of freed memory.
Routine TouchesHost(Host& host, int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
        host.gameObject().localPosition.x += 1;
    }
}

TEST_F(RoutineTest, EndsWhenObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (Case c : {Case{"deactivate", false}, Case{"destroy", true}}) {
        SCOPED_TRACE(c.name);
        int ticks = 0;
        auto& host = MakeHost(c.name);
        RoutineHandle h = host.StartRoutine(TouchesHost(host, ticks));
        Frame();
        EXPECT_EQ(ticks, 1);
        if (c.destroy)
            engine.Destroy(&host.gameObject());
        else
            host.gameObject().SetActive(false);
        Frame();
        Frame();
        EXPECT_FALSE(h.IsRunning());
        EXPECT_LE(ticks, 2);
        // The destroy case goes no further, because host refers to an object that is gone by now.
        if (!c.destroy) {
            host.gameObject().SetActive(true);
            Frame();
            EXPECT_LE(ticks, 2) << "a stopped routine must not come back with its object";
        }
    }
}

// Only the object's activity ends routines. Starting gives one tick and the frame after disabling
// gives the second.
TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesRunning) {
    int ticks = 0;
    auto& host = MakeHost();
    host.StartRoutine(Forever(ticks));
    host.SetEnabled(false);
    Frame();
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    int ticks = 0;
    auto& host = MakeHost();
    host.gameObject().SetActive(false);
    LogCapture capture;
    RoutineHandle h = host.StartRoutine(Forever(ticks));
    EXPECT_FALSE(h.IsRunning());
    // Not even the part before the first wait has run.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine not started"));
}

Routine Waiter(RoutineHandle other, bool& done) {
    co_await WaitFor(other);
    done = true;
}

TEST_F(RoutineTest, WaitForAnotherRoutine) {
    bool first = false, second = false;
    auto& host = MakeHost();
    RoutineHandle h = host.StartRoutine(WaitGame(0.3, first));
    host.StartRoutine(Waiter(h, second));
    // The first routine needs 0.3 seconds: after 0.2 both are still waiting, after 0.4 both are
    // done.
    engine.RunFor(0.2);
    EXPECT_FALSE(second);
    engine.RunFor(0.2);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

Routine StopsItself(Host& host, int& after) {
    co_await NextFrame();
    host.StopAllRoutines();
    ++after;  // runs on to the next wait, as a stopped routine does
    co_await NextFrame();
    ++after;
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    int after = 0;
    auto& host = MakeHost();
    host.StartRoutine(StopsItself(host, after));
    engine.RunFor(0.2);
    // The increment after StopAllRoutines() still happens, but the one behind the next wait never
    // does.
    EXPECT_EQ(after, 1);
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("shelf file vanished");
}

TEST_F(RoutineTest, ErrorInRoutineIsLoggedAndEndsIt) {
    LogCapture capture;
    auto& host = MakeHost();
    RoutineHandle h = host.StartRoutine(Throws());
    // The exception must not escape from this call; the engine turns it into a logged error.
    Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "shelf file vanished"));
}

TEST_F(RoutineTest, InvokeAndCancel) {
    int calls = 0, repeats = 0;
    auto& host = MakeHost();
    host.Invoke([&] { ++calls; }, 0.5f);
    host.InvokeRepeating([&] { ++repeats; }, 0.1f, 0.2f);
    // The next repeat would be due at 0.7, beyond this run.
    engine.RunFor(0.6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(repeats, 3);  // 0.1, 0.3, 0.5
    host.CancelInvoke();
    engine.RunFor(1.0);
    EXPECT_EQ(repeats, 3);
}

TEST_F(RoutineTest, PostedActionsRunOnALaterFrameNeverInline) {
    std::vector<int> order;
    engine.mainThread.Post([&] {
        order.push_back(1);
        // An action posted while the queue is running waits for the following frame, so actions
        // that keep posting cannot hold up a single frame for ever.
        engine.mainThread.Post([&] { order.push_back(2); });
    });
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1}));
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(BackgroundWorkerTest, RunsInOrderOffTheMainThreadAndPostsBack) {
    Engine engine;
    std::vector<int> seen;
    std::thread::id mainId = std::this_thread::get_id();
    // Written on the worker's thread and read on this one, hence atomic. The vector needs no lock,
    // because only the posted actions touch it and they run inside engine.Frame.
    std::atomic<bool> offMain{true};
    {
        BackgroundWorker worker("AdsBG");
        for (int i = 0; i < 50; ++i) {
            // The index is captured by value, as the loop moves on before the task runs.
            worker.Enqueue([&, i] {
                if (std::this_thread::get_id() == mainId) offMain = false;
                engine.mainThread.Post([&, i] { seen.push_back(i); });
            });
        }
        worker.Enqueue([] { throw std::runtime_error("sdk failure"); });  // logged, worker goes on
    }                                                                     // joins after the queue drains
    // The worker has finished by now, so one frame delivers all fifty posted actions.
    engine.Frame(0.01f);
    ASSERT_EQ(seen.size(), 50u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(offMain);
}

}  // namespace

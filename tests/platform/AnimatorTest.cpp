/*
 * Drives an Animator through a small controller built in code and checks which clip events fire,
 * which state is current and how far its clip has run. The fixture gives one customer object an
 * Animator and a component that records event names in the order they arrive. A test plays a state
 * or sets parameters, moves time on by direct steps or by engine frames, and then compares the
 * record, the state and the normalized time. The closing tests use their own controllers or
 * engines to check wrong definitions and missing set-up. Expected log messages are read through a
 * capture opened just before the calls under test.
 */
#include "platform/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimationEvents.h"
#include "platform/AnimationSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// A customer-like component that listens to its clips' events and notes each one.
struct Listener : Component {
    // Kept in firing order, so a test can compare whole sequences. Tests that run several passes
    // clear it between them.
    std::vector<std::string> heard;
    // Registers one handler per name with this component as its owner. The handler holds a bare
    // pointer to the component, so it has to be dropped when the component is destroyed. The name
    // is copied into a string that the handler keeps for as long as it lives.
    void Listen(Animator& animator, std::initializer_list<const char*> names) {
        for (const char* n : names)
            animator.OnEvent(n, *this, [this, name = std::string(n)] { heard.push_back(name); });
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), name));
    }
};

// Builds a fresh controller for each fixture. States are added before the events and transitions
// that name them, and parameters before the conditions that test them, because an unknown name is
// logged and its entry left out. HandMoney and Look start at values other than false and zero, so
// a test can tell a restored default from a plain zero.
std::shared_ptr<AnimatorController> CustomerController() {
    auto c = std::make_shared<AnimatorController>("Customer");
    c->AddState("Idle", 2.0f, true)
        .AddState("Pick", 1.0f)
        .AddEvent("Pick", 0.0f, "Reach")
        .AddEvent("Pick", 0.5f, "HoldItem")
        .AddEvent("Pick", 1.0f, "OnAnimationEnd")
        .AddState("Walk", 0.4f, true)
        .AddEvent("Walk", 0.1f, "StepLeft")
        .AddEvent("Walk", 0.4f, "StepRight")
        .AddState("Wait1", 3.0f)
        .AddEvent("Wait1", 3.0f, "FalseWait")
        .AddFloat("Speed")
        .AddBool("wait1")
        .AddBool("HandMoney", true)
        .AddInt("Look", 2)
        .AddTrigger("Wave")
        .AddState("Wave", 1.0f)
        .AddAnyStateTransition("Wait1", {{"wait1", AnimatorConditionMode::If}})
        .AddTransition("Wait1", "Idle", {{"wait1", AnimatorConditionMode::IfNot}})
        .AddTransition("Idle", "Walk", {{"Speed", AnimatorConditionMode::Greater, 0.1f}})
        .AddTransition("Walk", "Idle", {{"Speed", AnimatorConditionMode::Less, 0.1f}})
        .AddAnyStateTransition("Wave", {{"Wave", AnimatorConditionMode::If}})
        .AddTransition("Wave", "Idle", {}, 1.0f);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared below: the engine, then the system,
    // then the object and its components. The system has to exist before the Animator is added,
    // since an Animator switched on without one logs an error.
    AnimatorTest()
        : system(engine.AddSystem<AnimationSystem>()),
          customer(engine.CreateObject("Customer")),
          animator(customer.AddComponent<Animator>()),
          listener(customer.AddComponent<Listener>()) {
        Log::SetConsole(false);
        animator.SetController(CustomerController());
        listener.Listen(animator,
                        {"Reach", "HoldItem", "OnAnimationEnd", "StepLeft", "StepRight", "FalseWait"});
    }

    // Steps the animator directly, so frames longer than the engine's hitch cap can be tried.
    void Step(float frame, double total) {
        // Rounds to the nearest whole number of frames. 3.0 / 0.1f comes out just under 30 and
        // would be cut to 29 by truncation. When the frame does not divide the total the time
        // covered differs: 3.0 s in frames of 0.7 s gives 4 steps, or 2.8 s.
        const long frames = std::lround(total / frame);
        for (long i = 0; i < frames; ++i) animator.Advance(frame);
    }

    Engine engine;
    AnimationSystem& system;
    GameObject& customer;
    Animator& animator;
    Listener& listener;
};

// Covers both ends of a clip that does not loop: the event at 0 fires on the first step after a
// start at 0, and the one at 1.0 fires on reaching the end. Even the coarsest frame here runs past
// the end.
TEST_F(AnimatorTest, EachEventFiresOncePerPassWhateverTheFrameLength) {
    // Frames that land on event times, straddle them, or cover the whole clip in one step.
    for (float frame : {1 / 30.0f, 1 / 60.0f, 0.1f, 0.25f, 0.5f, 0.3f, 0.7f, 1.0f, 2.5f}) {
        SCOPED_TRACE(frame);
        listener.heard.clear();
        // The explicit time 0 restarts the clip although Pick is still the current state from the
        // previous pass. Without a time the call would let it go on.
        animator.Play("Pick", 0);
        Step(frame, 3.0);
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"Reach", "HoldItem", "OnAnimationEnd"}));
        EXPECT_TRUE(animator.IsInState("Pick"));
        // Leaves open whether the time of a finished clip stops at 1 or runs on.
        EXPECT_GE(animator.NormalizedTime(), 1.0f);
    }
}

// StepRight sits on the clip's end, where one loop meets the next, so it shows that a wrap neither
// drops nor doubles an event. The frame lengths divide 4.2 s evenly, so each pass covers the same
// time; the first does it in one step over ten loop ends.
TEST_F(AnimatorTest, ALoopingClipFiresItsEventsOnEveryLoop) {
    // 4.2 s of a 0.4 s walk: left steps at 0.1 + 0.4k (11 of them), right steps at 0.4 + 0.4k (10).
    for (float frame : {4.2f, 1.4f, 0.6f, 0.1f, 1 / 30.0f, 1 / 60.0f, 0.7f}) {
        SCOPED_TRACE(frame);
        listener.heard.clear();
        animator.SetFloat("Speed", 2.5f);  // keeps it walking
        animator.Play("Walk", 0);
        Step(frame, 4.2);
        EXPECT_EQ(listener.Count("StepLeft"), 11);
        EXPECT_EQ(listener.Count("StepRight"), 10);
        for (size_t i = 0; i < listener.heard.size(); ++i)
            EXPECT_EQ(listener.heard[i], i % 2 == 0 ? "StepLeft" : "StepRight") << i;
        // Normalized time of a looping clip counts whole loops: 4.2 / 0.4 = 10.5. The tolerance
        // takes up the rounding of as many as 252 added frames.
        EXPECT_NEAR(animator.NormalizedTime(), 10.5f, 1e-3f);
    }
}

TEST_F(AnimatorTest, JumpsWithPlayFireNothingInBetween) {
    // The time given to Play is normalized. Pick lasts 1 s, so here it equals seconds: the clip
    // runs from 0.75 to 1.75 and passes just the end event.
    animator.Play("Pick", 0.75f);
    Step(0.1f, 1.0);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"OnAnimationEnd"});

    // Playing the state that already plays lets it go on: nothing fires again.
    listener.heard.clear();
    animator.Play("Pick");
    Step(0.1f, 1.0);
    EXPECT_TRUE(listener.heard.empty());

    // Landing exactly on an event's time by a jump does not fire it; only passing it does.
    animator.Play("Pick", 0.5f);
    Step(0.1f, 0.3);
    EXPECT_TRUE(listener.heard.empty());

    // Jumping straight past an event and back fires nothing either.
    animator.Play("Pick", 0.9f);
    animator.Play("Pick", 0.2f);
    // Runs from 0.2 to about 0.4, short of HoldItem at 0.5. The next two steps reach about 0.6 and
    // pass it.
    Step(0.1f, 0.2);
    EXPECT_TRUE(listener.heard.empty());
    Step(0.1f, 0.2);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"HoldItem"});
}

TEST_F(AnimatorTest, AHandlerThatPlaysAnotherStateEndsTheStep) {
    // A second handler on the same event with the same owner; both run, so HoldItem is still
    // recorded.
    animator.OnEvent("HoldItem", listener, [this] { animator.Play("Idle"); });
    animator.Play("Pick", 0);
    animator.Advance(2.0f);  // passes all three events at once
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Reach", "HoldItem"}));
    EXPECT_TRUE(animator.IsInState("Idle"));
    // The remaining 1.5 s of the step are not carried into the new state, which begins at exactly
    // zero.
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, SpeedZeroHoldsThePoseAndSpeedScalesTime) {
    animator.Play("Pick", 0);
    animator.Advance(0.25f);
    animator.speed = 0;
    // Five seconds at speed zero would otherwise run far past the two later events.
    Step(0.1f, 5.0);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"Reach"});
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
    animator.speed = 2;
    animator.Advance(0.125f);  // 0.25 s of clip time: reaches the hold
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Reach", "HoldItem"}));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);

    LogCapture capture;
    // A negative speed does not play the clip backwards: time stays put, and two steps give one
    // warning.
    animator.speed = -1;
    animator.Advance(1.0f);
    animator.Advance(1.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, MissingStateIsLoggedOnceAndChangesNothing) {
    animator.SetFloat("Speed", 2.5f);
    animator.Play("Walk");
    // 0.2 s of a 0.4 s clip is a normalized time of 0.5, which the failed Play calls below must
    // leave alone. Speed was raised first because at its default of 0 this step would have led
    // back to Idle.
    animator.Advance(0.2f);
    LogCapture capture;
    animator.Play("Picking up objects (Top Shelve)");
    animator.Play("Picking up objects (Top Shelve)", 0.5f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Picking up objects (Top Shelve)"));
    EXPECT_TRUE(animator.IsInState("Walk"));
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-6f);
    EXPECT_FALSE(animator.HasState("Picking up objects (Top Shelve)"));
}

TEST_F(AnimatorTest, ParametersKeepWhatIsSetAndStartAtTheirDefaults) {
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(animator.GetBool("HandMoney"));
    EXPECT_EQ(animator.GetInteger("Look"), 2);
    animator.SetFloat("Speed", 2.5f);
    animator.SetBool("HandMoney", false);
    animator.SetBool("wait1", true);
    animator.SetInteger("Look", 5);
    EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_FALSE(animator.GetBool("HandMoney"));
    EXPECT_TRUE(animator.GetBool("wait1"));
    EXPECT_EQ(animator.GetInteger("Look"), 5);
    // A trigger reads through GetBool as true while it is pending. No Advance runs in this test,
    // so no transition can use it up before ResetTrigger does.
    animator.SetTrigger("Wave");
    EXPECT_TRUE(animator.GetBool("Wave"));
    animator.ResetTrigger("Wave");
    EXPECT_FALSE(animator.GetBool("Wave"));

    // Puts the parameters back to the defaults given in the controller and the state back to the
    // starting one.
    animator.Rebind();
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(animator.GetBool("HandMoney"));
    EXPECT_EQ(animator.GetInteger("Look"), 2);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndReadAsZero) {
    LogCapture capture;
    animator.SetBool("pick", true);
    animator.SetBool("pick", true);
    EXPECT_FALSE(animator.GetBool("pick"));
    EXPECT_FALSE(animator.HasParameter("pick"));
    animator.SetFloat("HandMoney", 1.0f);  // a bool set as a float
    // A write of the wrong type changes nothing, so the default of true is still there.
    EXPECT_TRUE(animator.GetBool("HandMoney"));
    EXPECT_EQ(animator.GetFloat("HandMoney"), 0.0f);
    // One warning for each parameter name, not for each call: four calls name pick and two use
    // HandMoney as a float.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'pick' does not exist"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'HandMoney' is a bool, not a float"));
}

TEST_F(AnimatorTest, TransitionsFollowTheParameters) {
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetFloat("Speed", 2.5f);
    // A step of zero length still checks the conditions, so a state change need not wait for time
    // to pass.
    animator.Advance(0);
    EXPECT_TRUE(animator.IsInState("Walk"));
    animator.SetFloat("Speed", 0);
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle"));

    // A wait animation is entered by its bool and left when its end event clears it.
    animator.OnEvent("FalseWait", listener, [this] { animator.SetBool("wait1", false); });
    animator.SetBool("wait1", true);
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Wait1"));
    Step(0.5f, 2.5);
    EXPECT_TRUE(animator.IsInState("Wait1"));  // the any-state transition does not restart it
    EXPECT_EQ(listener.Count("FalseWait"), 0);
    // This one step reaches 3.0 s, fires FalseWait, whose handler clears wait1, and then leaves
    // for Idle. Conditions are therefore looked at after the events of the same step have run.
    Step(0.5f, 0.5);
    EXPECT_EQ(listener.Count("FalseWait"), 1);
    EXPECT_TRUE(animator.IsInState("Idle"));

    // A trigger is used up by the transition it starts; the exit time brings the state back.
    animator.SetTrigger("Wave");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Wave"));
    EXPECT_FALSE(animator.GetBool("Wave"));
    // Three quarters of the clip is short of the exit time of 1.0; the next step of 0.25 s
    // completes it.
    Step(0.25f, 0.75);
    EXPECT_TRUE(animator.IsInState("Wave"));
    Step(0.25f, 0.25);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, EventsWithoutReceiversAreLoggedOnceAndDeadReceiversAreDropped) {
    auto c = std::make_shared<AnimatorController>("Machine");
    c->AddState("Second", 1.0f, true).AddEvent("Second", 0.5f, "MakingEnd");
    GameObject& machine = engine.CreateObject("Machine");
    Animator& a = machine.AddComponent<Animator>();
    a.SetController(c);
    LogCapture capture;
    // The clip loops each second, so 2.5 s pass the event at 0.5, 1.5 and 2.5. Three firings
    // without a receiver leave a single error.
    for (int i = 0; i < 5; ++i) a.Advance(0.5f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'MakingEnd' on 'Machine' has no receiver"));

    Listener& receiver = machine.AddComponent<Listener>();
    receiver.Listen(a, {"MakingEnd"});
    // Moves from 2.5 to 3.5. The event at the starting point has already fired and does not
    // repeat; the one at the end point fires.
    a.Advance(1.0f);
    EXPECT_EQ(receiver.Count("MakingEnd"), 1);
    int calls = 0;
    // This handler has no owner, so it outlives the receiver and shows that the event still goes
    // out after the receiver is gone.
    AnimationEvents::Of(machine).On("MakingEnd", [&] { ++calls; });
    engine.Destroy(&receiver);
    engine.Frame(0);  // the receiver is freed here; its handler must not run again
    a.Advance(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorTest, TheSystemStepsSwitchedOnAnimatorsWithGameTime) {
    animator.Play("Pick", 0);
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);

    engine.time.timeScale = 0;
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
    animator.unscaledTime = true;  // an interface animation keeps going in a pause menu
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Reach", "HoldItem"}));
    engine.time.timeScale = 1;
    animator.unscaledTime = false;

    // A switched-off object is not stepped, and comes back at its default state.
    customer.SetActive(false);
    // Had the animator been stepped, it would have passed the end of Pick during these two
    // seconds.
    engine.RunFor(2.0);
    EXPECT_EQ(listener.Count("OnAnimationEnd"), 0);
    customer.SetActive(true);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_TRUE(animator.GetBool("HandMoney"));

    // Unless it is asked to keep its state.
    animator.keepStateOnDisable = true;
    animator.Play("Pick", 0.25f);
    animator.SetFloat("Speed", 0.05f);
    customer.SetActive(false);
    customer.SetActive(true);
    EXPECT_TRUE(animator.IsInState("Pick"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.05f);
    // Switching the object off and on twice has not registered its animator more than once.
    EXPECT_EQ(system.Count(), 1u);
}

TEST_F(AnimatorTest, AnimatorWithoutControllerLogsAndDoesNothing) {
    GameObject& kid = engine.CreateObject("Kid");
    Animator& a = kid.AddComponent<Animator>();
    LogCapture capture;
    EXPECT_FALSE(a.HasController());
    a.Play("Idle");
    a.SetFloat("Speed", 1);
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
    EXPECT_EQ(a.CurrentState(), "");
    a.Advance(1.0f);
    engine.Frame(0.1f);
    // One error covers all the calls on the animator, the engine's own step included.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

// Nine of these calls have something wrong with them, matching the eight errors and one warning
// counted at the end. A wrong length or event time is adjusted and kept, while duplicates, unknown
// names and transitions with nothing to start them are left out.
TEST(AnimatorControllerTest, BadDefinitionsAreLoggedAndLeftOut) {
    Log::SetConsole(false);
    LogCapture capture;
    AnimatorController c("Broken");
    c.AddState("Idle", 1.0f)
        .AddState("Idle", 2.0f)
        .AddState("Zero", 0.0f)
        .AddEvent("Nowhere", 0.1f, "X")
        .AddEvent("Idle", 5.0f, "Late")
        .AddBool("open")
        .AddBool("open")
        .AddTransition("Idle", "Missing", {{"open", AnimatorConditionMode::If}})
        .AddTransition("Idle", "Zero", {{"close", AnimatorConditionMode::If}})
        .AddTransition("Idle", "Zero", {})
        .AddAnyStateTransition("Zero", {});
    EXPECT_EQ(c.StateCount(), 2u);
    // The first definition of a name wins, so the length is 1 and not 2.
    EXPECT_EQ(c.State(c.FindState("Idle")).clip.Length(), 1.0f);
    EXPECT_EQ(c.State(c.FindState("Zero")).clip.Length(), AnimationClip::kMinLength);
    // An event set beyond the clip, at 5.0 in a clip of 1.0, is moved back to the clip's end.
    EXPECT_EQ(c.State(c.FindState("Idle")).clip.Events()[0].time, 1.0f);
    EXPECT_EQ(c.Parameters().size(), 1u);
    // The four transitions fail in turn for an unknown target, an unknown parameter, and twice for
    // having neither a condition nor an exit time.
    EXPECT_TRUE(c.Transitions().empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 8u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST(AnimationSystemTest, AnimatorsSwitchedOnWithoutASystemLogIt) {
    Log::SetConsole(false);
    Engine engine;
    LogCapture capture;
    GameObject& o = engine.CreateObject("Orphan");
    // The error comes as soon as the component is added, before a frame runs. The frame below has
    // to get by without a system.
    o.AddComponent<Animator>();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "No animation system"));
    engine.Frame(0.1f);
}

}  // namespace

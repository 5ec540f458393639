/*
 * Checks how clips advance, loop, stop and fire their timed events. The fixture puts a
 * LegacyAnimation and a recording MachineEvents on one object; tests start a clip, push time
 * through Step, then compare the names heard and the clip's time. Calling Advance directly gives
 * control over frame length, so the same span can be cut into many or few steps and must give the
 * same events. One test goes through the engine's frames instead, and the last drives an
 * AnimationPlayhead alone.
 */
#include "platform/LegacyAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/AnimationPlayhead.h"
#include "platform/AnimationSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// The candy machine's event receiver.
struct MachineEvents : Component {
    // Names in firing order, kept until a test clears them, so loops over several frame lengths
    // must clear it first.
    std::vector<std::string> heard;
    // Each handler owns a copy of its name and holds a pointer to this component, which is also
    // passed to OnEvent as the receiver.
    void Listen(LegacyAnimation& animation, std::initializer_list<const char*> names) {
        for (const char* n : names)
            animation.OnEvent(n, *this, [this, name = std::string(n)] { heard.push_back(name); });
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), name));
    }
};

class LegacyAnimationTest : public ::testing::Test {
protected:
    LegacyAnimationTest()
        : system(engine.AddSystem<AnimationSystem>()),
          machine(engine.CreateObject("Machine")),
          animation(machine.AddComponent<LegacyAnimation>()),
          events(machine.AddComponent<MachineEvents>()) {
        Log::SetConsole(false);
        // Tests start clips themselves, so nothing may fire before they do.
        animation.playAutomatically = false;
        // MakingEnd lies exactly on the loop point, where an event is easily lost or fired twice.
        animation.AddClip(AnimationClip("Second", 2.0f, true)
                              .AddEvent(0.5f, "BotleEmpty")
                              .AddEvent(1.0f, "hidehnad")
                              .AddEvent(2.0f, "MakingEnd"));
        // Events at both ends check that the very start and the very end of a single pass count.
        animation.AddClip(AnimationClip("Open", 1.0f).AddEvent(0.0f, "Lift").AddEvent(1.0f, "Opened"));
        events.Listen(animation, {"BotleEmpty", "hidehnad", "MakingEnd", "Lift", "Opened"});
    }

    // Rounds the number of frames instead of truncating: 5.2 / 0.1f is slightly below 52, and
    // truncation would drop the last frame.
    void Step(float frame, double total) {
        const long frames = std::lround(total / frame);
        for (long i = 0; i < frames; ++i) animation.Advance(frame);
    }

    // Must stay the first member: members are initialized in declaration order, and the references
    // below are obtained from it.
    Engine engine;
    AnimationSystem& system;
    GameObject& machine;
    LegacyAnimation& animation;
    MachineEvents& events;
};

TEST_F(LegacyAnimationTest, AClipThatPlaysOnceFiresEachEventOnceThenStopsAndRewinds) {
    // The frame of 3.0 covers the whole clip in one step, so both events have to fire within a
    // single Advance. With 0.3 the end is overshot, at 1.2.
    for (float frame : {1 / 30.0f, 0.25f, 0.5f, 1.0f, 0.3f, 3.0f}) {
        SCOPED_TRACE(frame);
        events.heard.clear();
        ASSERT_TRUE(animation.Play("Open"));
        EXPECT_TRUE(animation.IsPlaying("Open"));
        Step(frame, 3.0);
        EXPECT_EQ(events.heard, (std::vector<std::string>{"Lift", "Opened"}));
        EXPECT_FALSE(animation.IsPlaying());
        EXPECT_EQ(animation.Time("Open"), 0.0f);
    }
}

TEST_F(LegacyAnimationTest, ALoopingClipFiresOncePerLoopAcrossTheLoopPoint) {
    // 5.2 s of a 2 s loop: BotleEmpty at 0.5, 2.5, 4.5; hidehnad at 1, 3, 5; MakingEnd at 2, 4.
    for (float frame : {5.2f, 2.6f, 1.3f, 0.4f, 0.1f, 1 / 30.0f}) {
        SCOPED_TRACE(frame);
        events.heard.clear();
        animation.Play("Second");
        Step(frame, 5.2);
        EXPECT_EQ(events.Count("BotleEmpty"), 3);
        EXPECT_EQ(events.Count("hidehnad"), 3);
        EXPECT_EQ(events.Count("MakingEnd"), 2);
        EXPECT_EQ(events.heard.front(), "BotleEmpty");
        EXPECT_EQ(events.heard.back(), "hidehnad");
        EXPECT_TRUE(animation.IsPlaying("Second"));
        // 5.2 s less two whole loops of 2 s. The tolerance absorbs the rounding of up to 156 added
        // frames.
        EXPECT_NEAR(animation.Time("Second"), 1.2f, 1e-4f);
        // Needed before the next frame length: Play alone would go on from 1.2 instead of 0.
        animation.Stop();
    }
}

TEST_F(LegacyAnimationTest, PlayGoesOnWhereItWasAndPlayingAnotherClipStopsTheFirst) {
    animation.Play("Second");
    Step(0.25f, 0.75);
    // Playing the current clip again is no restart, so the time stays at 0.75.
    animation.Play("Second");
    EXPECT_FLOAT_EQ(animation.Time("Second"), 0.75f);
    animation.Play("Open");
    EXPECT_FALSE(animation.IsPlaying("Second"));
    EXPECT_EQ(animation.Time("Second"), 0.0f);
    EXPECT_TRUE(animation.IsPlaying("Open"));
    EXPECT_EQ(events.Count("BotleEmpty"), 1);
}

TEST_F(LegacyAnimationTest, SpeedZeroPausesAClipWhileTheButtonIsUp) {
    animation.Play("Second");
    Step(0.1f, 0.4);
    animation.SetSpeed("Second", 0);  // button released
    // A hundred frames at speed zero add nothing, so the clip stays just short of the event at 0.5
    // and still counts as playing.
    Step(0.1f, 10.0);
    EXPECT_TRUE(events.heard.empty());
    EXPECT_NEAR(animation.Time("Second"), 0.4f, 1e-5f);
    EXPECT_TRUE(animation.IsPlaying("Second"));
    animation.SetSpeed("Second", 1);  // pressed again
    Step(0.1f, 0.2);
    EXPECT_EQ(events.heard, std::vector<std::string>{"BotleEmpty"});
}

TEST_F(LegacyAnimationTest, JumpsFireNothing) {
    animation.Play("Second");
    animation.SetTime("Second", 1.5f);
    // Runs from 1.5 across the loop point to 0.25. The events at 0.5 and 1.0 that the jump skipped
    // stay silent; only the one at 2.0 is passed.
    Step(0.25f, 0.75);
    EXPECT_EQ(events.heard, std::vector<std::string>{"MakingEnd"});
    events.heard.clear();
    animation.SetTime("Second", 0.5f);  // exactly on BotleEmpty: a jump does not fire it
    Step(0.25f, 0.25);
    EXPECT_TRUE(events.heard.empty());
    animation.Rewind("Second");
    Step(0.25f, 0.25);
    EXPECT_TRUE(events.heard.empty());
    // Ends exactly on 0.5 and fires. An event on the time a frame reaches is due, while one on the
    // time a jump lands on is not.
    Step(0.25f, 0.25);
    EXPECT_EQ(events.heard, std::vector<std::string>{"BotleEmpty"});
}

TEST_F(LegacyAnimationTest, AHandlerThatStopsTheClipEndsTheStep) {
    // Added beside the recording handler for the same event, and both run. Without the stop, the 3
    // s step would go on to the events at 1.0 and 2.0 and into the next loop.
    animation.OnEvent("BotleEmpty", events, [this] { animation.Stop(); });
    animation.Play("Second");
    animation.Advance(3.0f);
    EXPECT_EQ(events.heard, std::vector<std::string>{"BotleEmpty"});
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(LegacyAnimationTest, MissingClipsAreLoggedOnceAndNothingHappens) {
    animation.Play("Second");
    LogCapture capture;
    EXPECT_FALSE(animation.Play("First"));
    EXPECT_FALSE(animation.Play("First"));
    animation.SetSpeed("First", 0);
    EXPECT_FALSE(animation.IsPlaying("First"));
    // Four calls named the absent clip, yet there is one error, so code that asks every frame does
    // not flood the log.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no clip named 'First'"));
    // A failed Play must leave the running clip alone.
    EXPECT_TRUE(animation.IsPlaying("Second"));

    GameObject& empty = engine.CreateObject("Empty");
    LegacyAnimation& none = empty.AddComponent<LegacyAnimation>();
    EXPECT_FALSE(none.Play());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no default clip"));
}

TEST_F(LegacyAnimationTest, PlaysItsDefaultClipWhenSwitchedOnAndStopsWhenDisabled) {
    GameObject& bottle = engine.CreateObject("Bottle");
    // Inactive while it is set up, so the clip is already there when activation looks for a
    // default to play.
    bottle.SetActive(false);
    LegacyAnimation& anim = bottle.AddComponent<LegacyAnimation>();
    anim.AddClip(AnimationClip("bottle", 1.0f, true));
    EXPECT_EQ(anim.DefaultClip(), "bottle");
    bottle.SetActive(true);
    EXPECT_TRUE(anim.IsPlaying("bottle"));
    // Time comes from the engine here, which shows that the component is advanced without a direct
    // call to Advance.
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(anim.Time("bottle"), 0.25f);
    anim.SetEnabled(false);
    // A whole second passes while disabled; the time stays at 0.25 and the clip later resumes from
    // there.
    engine.RunFor(1.0);
    EXPECT_FLOAT_EQ(anim.Time("bottle"), 0.25f);
    anim.SetEnabled(true);
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(anim.Time("bottle"), 0.5f);
}

TEST_F(LegacyAnimationTest, ClampForeverHoldsTheEndAndKeepsPlaying) {
    animation.SetWrapMode("Open", WrapMode::ClampForever);
    animation.Play("Open");
    // The clip reaches its end after two of the ten frames. Opened must not fire again while the
    // end is held.
    Step(0.5f, 5.0);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"Lift", "Opened"}));
    EXPECT_TRUE(animation.IsPlaying("Open"));
    EXPECT_FLOAT_EQ(animation.NormalizedTime("Open"), 1.0f);
}

TEST(AnimationPlayheadTest, EveryEventOfALongRunFiresOnceForRandomFrames) {
    // Frames of uneven length, as a real device produces: the count per event must match the
    // number of passes through its time, and the events must come in time order.
    AnimationClip clip("Loop", 0.7f, true);
    clip.AddEvent(0.0f, "a").AddEvent(0.35f, "b").AddEvent(0.7f, "c");
    AnimationPlayhead head;
    std::vector<double> firedAt;
    unsigned seed = 7;
    double total = 0;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Uses the higher bits of a fixed-seed generator, so a failure repeats exactly. Frames run
        // from 0.001 to about 0.3007 s, less than the 0.35 s between event times.
        const double frame = 0.001 + (seed >> 16) % 1000 / 1000.0 * 0.3;
        head.Advance(frame, clip.Length(), true, clip.Events(), [&](const AnimationEvent& e) {
            firedAt.push_back(e.time);
            return true;
        });
        total += frame;
    }
    const double length = clip.Length();
    // Counts the pass at the event's own time plus one per full loop after it. With a total of 1.5
    // and a length of 0.7, an event at 0 gives floor(2.14) + 1 = 3, at 0, 0.7 and 1.4; one at 0.35
    // gives 2.
    const auto passes = [&](double at) { return static_cast<size_t>(std::floor((total - at) / length)) + 1; };
    const size_t expected = passes(0.0) + passes(0.35f) + passes(0.7f);
    EXPECT_EQ(firedAt.size(), expected);
    for (size_t i = 0; i + 1 < firedAt.size(); ++i) {
        // a, b, c, a, b, c...: c (the end of one pass) and a (the start of the next) share a time.
        EXPECT_EQ(firedAt[i], clip.Events()[i % 3].time) << i;
    }
}

}  // namespace

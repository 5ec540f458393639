/*
 * Checks the easing curves by themselves and then the tween system running inside an engine.
 * Tweens are made through the system, which reads a start value, writes eased values on later
 * frames and calls the completion callback when the last pass lands. The tests hold on to the
 * returned Tween handles to configure, kill, complete or query them while engine frames drive the
 * time. Together they pin down exact landing, delays and loops, single completion, silent ends for
 * destroyed targets, time scaling and the handling of bad durations.
 */
#include "platform/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TweenSystem.h"

using namespace platform;

namespace {

// Tests that must hold for every curve loop over this list. An ease left out of it is skipped
// without a sign, so a new one has to be added here as well.
const std::vector<Ease> kAllEases = {
    Ease::Linear,       Ease::InQuad,     Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,
    Ease::OutCubic,     Ease::InOutCubic, Ease::InSine,    Ease::OutSine,     Ease::InOutSine,
    Ease::InBack,       Ease::OutBack,    Ease::InOutBack, Ease::InElastic,   Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce,
};

// A stand-in for an interface image: a colour and a fill amount written through lambdas.
struct FakeImage : Component {
    Color color = Color::White();
    float fillAmount = 0;
};

class TweenTest : public ::testing::Test {
protected:
    // The engine makes and keeps the system; the fixture holds just a reference. Console output is
    // turned off because some tests cause warnings on purpose, and LogCapture is what checks them.
    TweenTest() : tweens(engine.AddSystem<TweenSystem>()) { Log::SetConsole(false); }

    // Runs frames until the tween ends; returns how many frames it took (or maxFrames + 1).
    int RunUntilDone(const Tween& t, float frame, int maxFrames = 10000) {
        // The cap keeps a tween that never ends from hanging the test. The handle can still be
        // asked after the end, when IsActive reads false.
        for (int i = 1; i <= maxFrames; ++i) {
            engine.Frame(frame);
            if (!t.IsActive()) return i;
        }
        return maxFrames + 1;
    }

    // Must stay above tweens: members are set up in the order of declaration, and the reference is
    // obtained from a finished engine.
    Engine engine;
    TweenSystem& tweens;
};

// ---- eases ----

TEST(EaseTest, EveryEaseStartsAndLandsExactlyAndIsContinuousAtItsEnds) {
    for (Ease e : kAllEases) {
        // Adds the enum's number to a failure message, since the loop would otherwise not tell
        // which curve failed.
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Tween::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Tween::Evaluate(e, 1.0f), 1.0f);
        // Outside the range the ends hold; NaN reads as the start.
        EXPECT_EQ(Tween::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Tween::Evaluate(e, 1.5f), 1.0f);
        EXPECT_EQ(Tween::Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // The pinned ends must not hide a formula that misses them.
        EXPECT_NEAR(Tween::Evaluate(e, 1e-4f), 0.0f, 2e-3f);
        // At a distance of 1e-4 from the end, the 2e-3 allowance leaves room for curves with a
        // slope of up to about 20, yet catches a formula that jumps to its end value.
        EXPECT_NEAR(Tween::Evaluate(e, 1 - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(EaseTest, InIsOutMirroredAndInOutIsSymmetric) {
    struct Family {
        Ease in, out, inOut;
        bool inOutIsHalfIn;  // back and elastic use a wider curve for their in-out form
    };
    const Family families[] = {
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(static_cast<int>(f.in));
        // Follows from the symmetry checked below: at t = 0.5 both sides are the same point, so
        // the value must be one half.
        EXPECT_NEAR(Tween::Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
        for (float t = 0.05f; t < 1; t += 0.05f) {
            // Playing the out curve backwards and upside down gives the in curve. For quad at 0.3,
            // in is 0.09 and out at 0.7 is 0.91, which is 1 - 0.09.
            EXPECT_NEAR(Tween::Evaluate(f.in, t), 1 - Tween::Evaluate(f.out, 1 - t), 1e-5f) << t;
            EXPECT_NEAR(Tween::Evaluate(f.inOut, t), 1 - Tween::Evaluate(f.inOut, 1 - t), 1e-5f) << t;
            if (f.inOutIsHalfIn && t < 0.5f) {
                // The first half of the in-out form is the in curve squeezed to half its length
                // and height: for quad at 0.25 that is InQuad(0.5) / 2 = 0.125.
                EXPECT_NEAR(Tween::Evaluate(f.inOut, t), Tween::Evaluate(f.in, 2 * t) / 2, 1e-5f) << t;
            }
        }
    }
}

TEST(EaseTest, ShapesOfTheCurves) {
    EXPECT_FLOAT_EQ(Tween::Evaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Tween::Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Tween::Evaluate(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_NEAR(Tween::Evaluate(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6f);
    // Back dips below the start before going; its out form overshoots the end by about a tenth.
    EXPECT_LT(Tween::Evaluate(Ease::InBack, 0.3f), 0.0f);
    float peak = 0;
    // Samples the curve in steps of 0.01 and keeps the highest value. The step is fine enough for
    // the 0.01 tolerance around 1.1.
    for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, Tween::Evaluate(Ease::OutBack, t));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    // Elastic rings past the end; bounce touches the end at each bounce and never passes it.
    EXPECT_GT(Tween::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    // The three touches lie at about 0.364, 0.727 and 0.909, where one arc ends and the next
    // begins.
    for (float touch : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f})
        EXPECT_NEAR(Tween::Evaluate(Ease::OutBounce, touch), 1, 1e-5f);
    // The small slack covers float rounding where the curve reaches 1.
    for (float t = 0; t <= 1; t += 0.01f) EXPECT_LE(Tween::Evaluate(Ease::OutBounce, t), 1.0f + 1e-6f);
    // Quad, cubic and sine never go back.
    for (Ease e : {Ease::InQuad, Ease::OutQuad, Ease::InOutCubic, Ease::InOutSine})
        for (float t = 0; t < 1; t += 0.01f) EXPECT_LE(Tween::Evaluate(e, t), Tween::Evaluate(e, t + 0.01f));
}

// ---- landing ----

TEST_F(TweenTest, LandsExactlyOnTheEndValueWhateverTheFrameLength) {
    const Vector3 start{0.1f, 0.2f, 0.3f}, end{0.7f, -1.3f, 5.9f};
    const float duration = 0.5f;
    // Mixes frames that divide the 0.5 s duration with ones that step past it, and includes one as
    // long as the whole tween. Overshoot must not show in the end value.
    for (float frame : {1 / 30.0f, 1 / 60.0f, 0.1f, 0.07f, 0.3f, 0.5f, 1.0f / 3}) {
        for (Ease ease : kAllEases) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " ease " << static_cast<int>(ease));
            GameObject& box = engine.CreateObject("Box");
            box.localPosition = start;
            int completions = 0;
            // The callback refers to a local of this loop pass, so the tween has to be over before
            // the pass ends. RunUntilDone sees to that.
            Tween t = tweens.MoveLocal(box, end, duration).SetEase(ease).OnComplete([&] { ++completions; });
            int frames = RunUntilDone(t, frame);
            // Compared exactly: the last write must be the end value itself, not a sum or blend
            // that comes close to it.
            EXPECT_EQ(box.localPosition, end);
            EXPECT_EQ(completions, 1);
            // Done on the frame that reaches the duration, give or take the rounding of the sum.
            int expected = static_cast<int>(std::ceil(duration / frame));
            EXPECT_GE(frames, expected - 1);
            EXPECT_LE(frames, expected + 1);
            engine.Destroy(&box);
        }
    }
}

TEST_F(TweenTest, MovesAlongTheEaseOnTheWay) {
    GameObject& box = engine.CreateObject("Box");
    float value = 2;
    // With no target given, the getter supplies the start, here 2, and the setter receives the
    // eased values on the way to 6.
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 6.0f, 1.0f).SetEase(Ease::InQuad);
    tweens.MoveLocal(box, {4, 0, 0}, 1.0f);
    for (int i = 0; i < 2; ++i) engine.Frame(0.25f);
    EXPECT_NEAR(value, 2 + 4 * 0.25f, 1e-5f);  // InQuad at half time is a quarter of the way
    // No ease was set on the move, and half the time gives half the way, 2 of 4, so the default is
    // linear.
    EXPECT_NEAR(box.localPosition.x, 2.0f, 1e-5f);
}

TEST_F(TweenTest, FirstMovesOnTheFrameAfterItWasMade) {
    GameObject& box = engine.CreateObject("Box");
    struct Mover : Component {
        TweenSystem* tweens = nullptr;
        void Update() override {
            if (!made) tweens->MoveLocal(gameObject(), {1, 0, 0}, 1.0f);
            made = true;
        }
        bool made = false;
    };
    // The pointer is filled in after AddComponent has returned, which is early enough because
    // Update first reads it in the frame below.
    box.AddComponent<Mover>().tweens = &tweens;
    engine.Frame(0.25f);  // Mover makes the tween in this frame's Update
    // Were the tween stepped in the frame that made it, x would already be 0.25 here, and 0.5
    // after the next one.
    EXPECT_EQ(box.localPosition.x, 0.0f);
    engine.Frame(0.25f);
    EXPECT_NEAR(box.localPosition.x, 0.25f, 1e-6f);
}

TEST_F(TweenTest, RotationColourAndFillAmountLandExactly) {
    GameObject& arrow = engine.CreateObject("Arrow");
    FakeImage& image = arrow.AddComponent<FakeImage>();
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    const Color green{0.1f, 0.9f, 0.3f, 0.7f};
    tweens.RotateLocal(arrow, turn, 1.0f);
    // Passing the image first ties the tween to that component, so the tween ends with it if it is
    // destroyed.
    tweens.To(
        image, [&] { return image.color; }, [&](Color c) { image.color = c; }, green, 1.0f);
    Tween fill = tweens.To(
        image, [&] { return image.fillAmount; }, [&](float f) { image.fillAmount = f; }, 1.0f, 0.75f);

    engine.Frame(0.25f);
    engine.Frame(0.25f);
    // Half a second of one is half the quarter turn, so 45 degrees. The fill, with its shorter
    // duration, is already at 0.5 / 0.75, about two thirds.
    EXPECT_NEAR(Angle(arrow.localRotation, Quaternion::Euler(0, 45, 0)), 0, 0.1f);
    EXPECT_NEAR(image.fillAmount, 0.5f / 0.75f, 1e-5f);
    RunUntilDone(fill, 1 / 30.0f);
    // The fill ends first, at 0.75 s. This extra second lets the turn and the colour finish as
    // well.
    engine.RunFor(1.0);
    EXPECT_EQ(arrow.localRotation, turn);
    EXPECT_EQ(image.color, green);
    EXPECT_EQ(image.fillAmount, 1.0f);
}

TEST_F(TweenTest, WorldMoveAndScaleUnderAParent) {
    GameObject& parent = engine.CreateObject("Parent");
    parent.localPosition = {10, 0, 0};
    parent.localScale = {2, 2, 2};
    GameObject& child = engine.CreateObject("Child", &parent);
    // The target is in world space. Under a parent at x = 10 with scale 2 it means a local x of
    // (14 - 10) / 2 = 2.
    Tween move = tweens.Move(child, {14, 2, 0}, 0.5f);
    // Works on the local scale, so the parent's 2 plays no part. It has the same duration as the
    // move, and waiting for the move is enough to see both land.
    tweens.Scale(child, 3.0f, 0.5f);
    RunUntilDone(move, 0.1f);
    EXPECT_NEAR(child.Position().x, 14, 1e-5f);
    EXPECT_NEAR(child.Position().y, 2, 1e-5f);
    EXPECT_NEAR(child.localPosition.x, 2, 1e-5f);
    EXPECT_EQ(child.localScale, Vector3(3, 3, 3));
}

// ---- delay and loops ----

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
    GameObject& box = engine.CreateObject("Box");
    Tween t = tweens.MoveLocal(box, {20, 0, 0}, 1.0f).SetDelay(0.5f);
    engine.Frame(0.25f);
    box.localPosition.x = 10;  // something else moves it during the delay
    engine.Frame(0.125f);
    EXPECT_EQ(box.localPosition.x, 10);
    EXPECT_FALSE(t.IsStarted());
    // Brings the total to 0.625 s. The move now starts from 10, the value found when the delay
    // ended, so x is 10 + 10 * 0.125 = 11.25; a start read at creation would give 2.5.
    engine.Frame(0.25f);  // 0.125 s past the delay
    EXPECT_TRUE(t.IsStarted());
    EXPECT_NEAR(box.localPosition.x, 11.25f, 1e-5f);
    RunUntilDone(t, 0.25f);
    EXPECT_EQ(box.localPosition.x, 20);
}

TEST_F(TweenTest, LoopsReplayAsAsked) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> atQuarterSeconds;  // value after each 0.25 s frame, 0 -> 4 over 1 s
        float final;
    };
    // At a pass boundary Restart already shows the new pass, so its fourth value is 0 and not 4.
    // Yoyo turns round at 4, and an even number of passes ends back at 0. Incremental adds the
    // distance each pass: 3 * 4 = 12.
    const Case cases[] = {
        {LoopType::Restart, 2, {1, 2, 3, 0, 1, 2, 3}, 4},
        {LoopType::Yoyo, 2, {1, 2, 3, 4, 3, 2, 1}, 0},
        {LoopType::Yoyo, 3, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3}, 4},
        {LoopType::Incremental, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops);
        float value = 0;
        int completions = 0;
        Tween t = tweens.To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        // Each list stops one frame short of the end, with loops * 4 - 1 values. Completion must
        // not be called at the inner pass boundaries.
        for (float expected : c.atQuarterSeconds) {
            engine.Frame(0.25f);
            EXPECT_NEAR(value, expected, 1e-5f);
            EXPECT_EQ(completions, 0);
        }
        // This last frame finishes the final pass, which must land exactly and call the completion
        // once.
        engine.Frame(0.25f);
        EXPECT_EQ(value, c.final);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilledAndNeverCompletes) {
    GameObject& button = engine.CreateObject("Button");
    int completions = 0;
    Tween pulse =
        tweens.Scale(button, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // At 0.5 s a pass this is 120.5 passes, so it stops midway between 1 and 1.2, at 1.1,
    // whichever way that pass runs.
    engine.RunFor(60.25, 0.25f);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_GT(pulse.CompletedLoops(), 100);
    EXPECT_NEAR(button.localScale.x, 1.1f, 1e-4f);  // halfway through a pass
    pulse.Kill();
    engine.Frame(0.25f);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_NEAR(button.localScale.x, 1.1f, 1e-4f);  // left where it was
    EXPECT_EQ(completions, 0);
}

// ---- completion, kill, complete ----

TEST_F(TweenTest, CompletionIsCalledOnceWhateverElseHappens) {
    GameObject& box = engine.CreateObject("Box");
    int completions = 0;
    Tween t = tweens.MoveLocal(box, {1, 1, 1}, 0.5f).SetDelay(1).OnComplete([&] { ++completions; });
    // A copied handle refers to the same tween, so ending it through one handle ends it for the
    // other.
    Tween copy = t;
    engine.Frame(0.25f);
    t.Complete();  // still in its delay: lands at once
    EXPECT_EQ(box.localPosition, Vector3(1, 1, 1));
    EXPECT_EQ(completions, 1);
    // These three calls reach a tween that has already ended: by handle, by copy and by target.
    // None may call the completion again, and the kill by target reports 0 tweens.
    t.Complete();
    copy.Kill(true);
    EXPECT_EQ(tweens.Kill(box, true), 0);
    // Runs past the original delay and duration, 1.5 s together, to show that nothing was left
    // waiting.
    engine.RunFor(2.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(copy.IsActive());
}

TEST_F(TweenTest, KillStopsWithoutCompletionAndKillByTargetSparesOthers) {
    GameObject& a = engine.CreateObject("A");
    GameObject& b = engine.CreateObject("B");
    int aDone = 0, bDone = 0;
    tweens.MoveLocal(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++aDone; });
    tweens.Scale(a, 2.0f, 1.0f).OnComplete([&] { ++aDone; });
    Tween bt = tweens.MoveLocal(b, {1, 0, 0}, 1.0f).OnComplete([&] { ++bDone; });
    engine.Frame(0.5f / 3);
    engine.Frame(0.5f / 3);
    EXPECT_TRUE(tweens.IsTweening(a));
    // Returns the number of tweens ended: the move and the scale on a, without the one on b.
    EXPECT_EQ(tweens.Kill(a), 2);
    EXPECT_FALSE(tweens.IsTweening(a));
    // A plain kill leaves the value where it was, about a third of the way. The longer run after
    // it shows that no later write happens, while b goes on to finish.
    float held = a.localPosition.x;
    engine.RunFor(2.0);
    EXPECT_EQ(a.localPosition.x, held);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(bt.IsActive());

    // Killing with completion lands every tween of the target and makes its calls.
    tweens.MoveLocal(a, {5, 0, 0}, 1.0f).OnComplete([&] { ++aDone; });
    tweens.Scale(a, 4.0f, 1.0f).OnComplete([&] { ++aDone; });
    engine.Frame(0.1f);
    // The true flag turns the kill into a landing: both end values are written although just 0.1 s
    // of 1 s has passed.
    EXPECT_EQ(tweens.Kill(a, true), 2);
    EXPECT_EQ(a.localPosition.x, 5);
    EXPECT_EQ(a.localScale, Vector3(4, 4, 4));
    EXPECT_EQ(aDone, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ACompletionCanChainTheNextMoveFromWhereTheFirstLanded) {
    GameObject& box = engine.CreateObject("Box");
    std::vector<float> landed;
    // The completion runs after the end value is written, so it records 1, and the tween it makes
    // takes 1 as its start.
    tweens.MoveLocal(box, {1, 0, 0}, 0.5f).OnComplete([&] {
        landed.push_back(box.localPosition.x);
        tweens.MoveLocal(box, {-1, 0, 0}, 0.5f).OnComplete([&] { landed.push_back(box.localPosition.x); });
    });
    engine.RunFor(0.5, 0.25f);
    EXPECT_EQ(box.localPosition.x, 1);
    // A quarter of a second is half of the second move, midway between 1 and -1. It also shows
    // that the chained tween did not advance in the frame that made it.
    engine.Frame(0.25f);
    EXPECT_NEAR(box.localPosition.x, 0, 1e-6f);
    engine.RunFor(0.5, 0.25f);
    EXPECT_EQ(landed, (std::vector<float>{1, -1}));
}

TEST_F(TweenTest, EmptyOrEndedHandlesDoNothing) {
    Tween none;
    // The setters have to pass an empty handle along for the chain to work. FAIL trips if the
    // callback is ever called.
    none.SetEase(Ease::OutBack).SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); });
    none.Kill(true);
    none.Complete();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsStarted());
}

// ---- targets that go away ----

TEST_F(TweenTest, DestroyedTargetEndsSilentlyWithoutTouchingItsMemory) {
    // Run under AddressSanitizer, a write through the freed object would be reported here.
    enum class When { DuringDelay, MidWay, ComponentMidWay, JustBeforeTheEnd };
    for (When when : {When::DuringDelay, When::MidWay, When::ComponentMidWay, When::JustBeforeTheEnd}) {
        SCOPED_TRACE(static_cast<int>(when));
        GameObject& box = engine.CreateObject("Box");
        FakeImage& image = box.AddComponent<FakeImage>();
        int completions = 0, writes = 0;
        Tween move = tweens.MoveLocal(box, {1, 0, 0}, 1.0f)
                         .SetDelay(when == When::DuringDelay ? 0.5f : 0)
                         .OnComplete([&] { ++completions; });
        // Its lambdas hold a reference to the image, so a call after the image is freed would go
        // through dead memory. The count in writes is a local of the test and can still be read
        // afterwards.
        Tween fill = tweens
                         .To(
                             image, [&image] { return image.fillAmount; },
                             [&image, &writes](float f) {
                                 image.fillAmount = f;
                                 ++writes;
                             },
                             1.0f, 1.0f)
                         .OnComplete([&] { ++completions; });
        // The near-end case gets to 3 * 0.3 = 0.9 s of the 1 s tweens. The others stop at 0.25 s,
        // which is within the 0.5 s delay for the first case and under way for the rest.
        engine.Frame(when == When::JustBeforeTheEnd ? 0.3f : 0.25f);
        engine.Frame(when == When::JustBeforeTheEnd ? 0.3f : 0.0f);
        engine.Frame(when == When::JustBeforeTheEnd ? 0.3f : 0.0f);
        if (when == When::ComponentMidWay) {
            engine.Destroy(&image);
        } else {
            engine.Destroy(&box);
        }
        engine.Frame(0);  // the target still lives through this frame and is freed at its end
        // Taken after the target is freed, so a write in the following two seconds would show as a
        // difference.
        const int writesBefore = writes;
        engine.RunFor(2.0);
        EXPECT_FALSE(fill.IsActive());
        EXPECT_EQ(writes, writesBefore);
        if (when == When::ComponentMidWay) {
            EXPECT_EQ(completions, 1);  // the object's own move was unaffected
            EXPECT_EQ(box.localPosition.x, 1);
            // The box survived this case and is removed here, before the next pass makes its own.
            engine.Destroy(&box);
            engine.Frame(0);
        } else {
            EXPECT_FALSE(move.IsActive());
            EXPECT_EQ(completions, 0);
        }
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, ASceneSwitchEndsTheTweensOfTheOldScene) {
    int completions = 0;
    // The builder captures completions by reference and gets the system through Find, as scene
    // code without access to the fixture's member would.
    engine.RegisterScene("a", [&](Engine& e) {
        GameObject& box = e.CreateObject("Box");
        TweenSystem::Find(e)->MoveLocal(box, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    });
    engine.RegisterScene("b", [](Engine&) {});
    engine.LoadScene("a");
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    // The box is dropped with its scene, and its tween with it, about 0.2 s into a 1 s move. The
    // system itself carries on and can still be asked for its count.
    engine.LoadScene("b");
    engine.RunFor(2.0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(completions, 0);
}

// ---- time ----

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    float scaled = 0, unscaled = 0;
    Tween s = tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    Tween u = tweens.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetUnscaled();
    engine.time.timeScale = 0;  // a pause menu
    engine.RunFor(0.5, 0.25f);
    // Half a second of frames at scale 0 moves the scaled tween not at all and the unscaled one
    // halfway.
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-6f);
    engine.time.timeScale = 0.5f;
    // The same half second at scale 0.5 is 0.25 s of game time for the scaled tween. The unscaled
    // one gets its remaining 0.5 s in full and lands.
    engine.RunFor(0.5, 0.25f);
    EXPECT_NEAR(scaled, 0.25f, 1e-6f);
    EXPECT_EQ(unscaled, 1);
    EXPECT_FALSE(u.IsActive());
    EXPECT_TRUE(s.IsActive());
}

// ---- bad input ----

TEST_F(TweenTest, BadDurationsAreLoggedAndJumpToTheEnd) {
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Made anew for each bad value and before the tween, so the warning found must come from
        // this pass.
        LogCapture capture;
        float value = 0;
        int completions = 0;
        tweens.To([&] { return value; }, [&](float v) { value = v; }, 3.0f, bad).OnComplete([&] {
            ++completions;
        });
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not a time"));
        // One frame is enough: a duration that can't be used counts as none, so the tween lands
        // and completes normally.
        engine.Frame(0.1f);
        EXPECT_EQ(value, 3);
        EXPECT_EQ(completions, 1);
    }
    // A zero-length endless tween sits on its end instead of spinning.
    float value = 0;
    // With passes of no length, working through them one by one would never use up a frame's time.
    // The tween has to hold its end value and stay active, since an endless loop doesn't complete.
    Tween endless = tweens.To([&] { return value; }, [&](float v) { value = v; }, 2.0f, 0).SetLoops(-1);
    engine.RunFor(0.5f);
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(endless.IsActive());
}

TEST(TweenSystemTest, FindLogsWhenNoSystemWasAdded) {
    // This test doesn't use the fixture, so it has to silence the console itself.
    Log::SetConsole(false);
    Engine engine;
    LogCapture capture;
    EXPECT_EQ(TweenSystem::Find(engine), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "No tween system"));
    // Once a system has been added, Find must return that very instance and not another one.
    TweenSystem& added = engine.AddSystem<TweenSystem>();
    EXPECT_EQ(TweenSystem::Find(engine), &added);
}

}  // namespace

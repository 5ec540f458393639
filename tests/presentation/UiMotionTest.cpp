// The interface's motion: the interpolation step every helper is made of, the pulsing and
// shaking button, the tab highlight, the attention bounce and the turns.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "presentation/LerpUIImage.h"
#include "presentation/clsoepanel.h"
#include "presentation/hideMeAfterTime.h"
#include "presentation/NeedleToAngle.h"
#include "presentation/OneObjectActive.h"
#include "presentation/SetRandomRotaion.h"
#include "presentation/UIButtonPulse.h"
#include "presentation/UiMotion.h"
#include "presentation/rotation0.h"
#include "presentation/scaleupDownAnimation.h"
#include "tests/support/GameWorld.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using presentation::MotionStep;

// --- the step ---

struct StepCase {
    const char* what;
    float duration, frameTime;
    bool showStartFirst;
    std::vector<float> shares;  // shown frame by frame; the last one ends the move
};

TEST(MotionStepTest, SharesFrameByFrame) {
    const StepCase cases[] = {
        {"even frames", 0.5f, 0.125f, false, {0.25f, 0.5f, 0.75f, 1}},
        {"start shown first", 0.5f, 0.125f, true, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"a frame longer than the rest of the way", 0.3f, 0.25f, false, {0.25f / 0.3f, 1}},
        {"a frame longer than the move", 0.1f, 0.25f, false, {1}},
        {"no duration snaps", 0, 0.125f, false, {1}},
        {"a negative duration snaps", -1, 0.125f, true, {1}},
        {"a negative frame time stands still", 0.5f, -0.125f, false, {0, 0, 0}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        MotionStep step(c.duration, c.showStartFirst);
        const bool endless = c.frameTime < 0;
        for (size_t i = 0; i < c.shares.size(); ++i) {
            EXPECT_FALSE(step.Finished()) << "frame " << i;
            EXPECT_NEAR(step.Advance(c.frameTime), c.shares[i], 1e-6f) << "frame " << i;
        }
        EXPECT_EQ(step.Finished(), !endless);
    }
}

// --- on scene objects ---

class UiMotionTest : public testworld::GameWorld {
protected:
    static constexpr float kFrame = 0.125f;
    void SetUp() override {
        GameWorld::SetUp();
        options.frameTime = kFrame;
        Mount({});
    }
    GameObject& Make(const char* name, Vector3 at = {}) {
        GameObject& o = engine().CreateObject(name);
        o.localPosition = at;
        return o;
    }
};

// Shown on an object the scene scaled 2: it pulses between 1 and 1.2, a step a frame.
TEST_F(UiMotionTest, APulsingButtonGrowsFromUnitScaleAndBackEachSecond) {
    GameObject& button = Make("Pulse");
    button.localScale = Vector3::One() * 2;
    button.SetActive(false);
    button.AddComponent<presentation::UIButtonPulse>();
    // The first step is taken as it shows, from unit scale (not the 2 the scene gave it).
    button.SetActive(true);
    std::vector<float> seen = {button.localScale.x};
    for (int i = 1; i < 9; ++i) {
        Step();
        seen.push_back(button.localScale.x);
    }
    const std::vector<float> expected = {1.05f, 1.1f, 1.15f, 1.2f, 1.15f, 1.1f, 1.05f, 1, 1.05f};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i;
    // Hidden at the top of a pulse and shown again, it starts over from rest.
    Step();
    Step();
    button.SetActive(false);
    EXPECT_EQ(button.localScale, Vector3::One());
    button.SetActive(true);
    EXPECT_NEAR(button.localScale.x, 1.05f, 1e-5f);
}

// Hidden and shown again in the middle of its swings, twenty times over: it ends where it stood.
TEST_F(UiMotionTest, TwentyHideShowCyclesMidShakeEndAtRest) {
    const Vector3 rest{120, -40, 0};
    GameObject& button = Make("Shake", rest);
    auto& shake = button.AddComponent<presentation::UIButtonPulse>();
    shake.isShake = true;
    shake.shakeIntensity = 40;  // four units each way
    shake.shakeDuration = 1;    // half a second a swing: many frames to be caught in
    button.SetActive(false);
    button.SetActive(true);
    for (int cycle = 0; cycle < 20; ++cycle) {
        for (int f = 0; f < 1 + cycle % 3; ++f) Step();
        EXPECT_NE(button.localPosition.x, rest.x) << "cycle " << cycle << " was not caught mid-swing";
        button.SetActive(false);
        EXPECT_EQ(button.localPosition, rest) << "cycle " << cycle;
        button.SetActive(true);
    }
    Step();
    button.SetActive(false);
    EXPECT_EQ(button.localPosition, rest);
    EXPECT_EQ(button.localScale, Vector3::One());
}

TEST_F(UiMotionTest, OneShakeSwingsBothWaysThreeTimesThenRests) {
    const Vector3 rest{10, 0, 0};
    GameObject& button = Make("Shake", rest);
    button.SetActive(false);
    auto& shake = button.AddComponent<presentation::UIButtonPulse>();
    shake.isShake = true;
    shake.shakeDuration = 2 * kFrame * 2;  // two frames a swing
    button.SetActive(true);
    std::vector<float> seen = {button.localPosition.x};
    for (int i = 1; i < 16; ++i) {
        Step();
        seen.push_back(button.localPosition.x);
    }
    // Out to +1, over to -1 (through the rest), three times, back to rest, then still.
    const std::vector<float> expected = {10.5f, 11, 10, 9, 10, 11, 10, 9, 10, 11, 10, 9, 9.5f, 10, 10, 10};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4f) << "frame " << i;
}

TEST_F(UiMotionTest, TheHighlightSlidesToATabAndOnlyTheLastTabPressedStaysEnlarged) {
    GameObject& bar = Make("Bar");
    GameObject& highlight = engine().CreateObject("Highlight", &bar);
    GameObject& first = engine().CreateObject("TabA", &bar);
    GameObject& second = engine().CreateObject("TabB", &bar);
    first.localPosition = {0, 100, 0};
    second.localPosition = {0, -100, 0};
    highlight.localPosition = {30, 0, 5};
    auto& lerp = bar.AddComponent<presentation::LerpUIImage>();
    lerp.targetImage = &highlight;
    Step();
    // No tab enlarged yet: the first press has nothing to shrink.
    lerp.StartLerp(second);
    lerp.StartLerpScale(first);
    lerp.StartLerpScale(second);
    StepFor(1);
    EXPECT_FLOAT_EQ(highlight.Position().y, second.Position().y);
    EXPECT_FLOAT_EQ(highlight.Position().x, 30);
    EXPECT_FLOAT_EQ(highlight.Position().z, 0);
    EXPECT_FLOAT_EQ(second.localScale.x, presentation::LerpUIImage::kEnlarged);
    EXPECT_FLOAT_EQ(first.localScale.x, 1);
    EXPECT_EQ(lerp.lastImage.Get(), &second);
}

// A round of bounces comes every 16 s at shop level 3 and below, every 36 s above it.
TEST(ScaleUpDownTest, TheRestFollowsTheShopLevel) {
    using presentation::scaleupDownAnimation;
    const struct {
        int level;
        float cycle;
    } cases[] = {{0, 16}, {3, 16}, {4, 36}, {10, 36}};
    for (const auto& c : cases) {
        const float bouncing = 2.0f * scaleupDownAnimation::kBounces * 0.5f;
        EXPECT_FLOAT_EQ(scaleupDownAnimation::kFirstWait + bouncing + scaleupDownAnimation::RestFor(c.level), c.cycle)
            << "level " << c.level;
    }
}

TEST_F(UiMotionTest, TheBounceShowsItsStartFirstAndComesBackAtRestWhenHidden) {
    GameObject& badge = Make("Badge");
    badge.SetActive(false);
    badge.AddComponent<presentation::scaleupDownAnimation>();
    badge.SetActive(true);
    // 3 s still, then the first frame of the first bounce shows the start value.
    StepFor(presentation::scaleupDownAnimation::kFirstWait);
    EXPECT_FLOAT_EQ(badge.localScale.x, 1);
    double grewAt = -1;
    for (int i = 0; i < 8 && grewAt < 0; ++i) {
        Step();
        if (badge.localScale.x > 1) grewAt = engine().time.gameTime;
    }
    ASSERT_GT(grewAt, 0);
    badge.SetActive(false);
    EXPECT_EQ(badge.localScale, Vector3::One());
}

// Motion's draws never move the game's stream: a run draws the same with or without them.
TEST_F(UiMotionTest, ARandomTurnDrawsFromTheInterfacesOwnStream) {
    platform::Random::Seed(42);
    const auto plain = platform::Random::NextUInt64();
    platform::Random::Seed(42);
    GameObject& decor = Make("Decor");
    decor.AddComponent<presentation::SetRandomRotaion>();
    EXPECT_EQ(platform::Random::NextUInt64(), plain);
    EXPECT_FLOAT_EQ(presentation::SetRandomRotaion::AngleOf(0), 0);
    EXPECT_FLOAT_EQ(presentation::SetRandomRotaion::AngleOf(~0ull), 360);
}

TEST_F(UiMotionTest, PanelsHideLater) {
    GameObject& panel = Make("Panel");
    GameObject& closer = Make("Closer");
    closer.AddComponent<presentation::clsoepanel>().panel = &panel;
    closer.GetComponent<presentation::clsoepanel>()->hidepanel();
    StepFor(presentation::clsoepanel::kDelay - kFrame);
    EXPECT_TRUE(panel.ActiveSelf()) << "the press is seen first";
    StepFor(2 * kFrame);
    EXPECT_FALSE(panel.ActiveSelf());

    GameObject& hint = Make("Hint");
    hint.AddComponent<presentation::hideMeAfterTime>();
    StepFor(presentation::hideMeAfterTime::kSeconds - 1);
    EXPECT_TRUE(hint.ActiveSelf());
    StepFor(1 + kFrame);
    EXPECT_FALSE(hint.ActiveSelf());
}

TEST_F(UiMotionTest, TurnsAndGroups) {
    GameObject& needle = Make("Needle");
    needle.AddComponent<presentation::NeedleToAngle>();
    StepFor(8 * kFrame);
    EXPECT_NEAR(needle.localRotation.EulerAngles().z, 50, 0.01f);

    GameObject& upright = Make("Upright");
    upright.SetActive(false);
    upright.AddComponent<presentation::rotation0>();
    upright.SetRotation(platform::Quaternion::Euler(0, 0, 30));
    upright.SetActive(true);
    EXPECT_NEAR(upright.EulerAngles().z, 0, 1e-4f);

    GameObject& a = Make("A");
    GameObject& b = Make("B");
    a.SetActive(false);
    a.AddComponent<presentation::OneObjectActive>().others = {&b, &a};
    a.SetActive(true);
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_TRUE(a.ActiveSelf());
}

}  // namespace

namespace {

class UiMotionInGameTest : public testworld::GameWorld, public ::testing::WithParamInterface<std::pair<int, double>> {};

// In the shop the Shop button's bounce comes round every 16 s up to level 3, every 36 s above.
TEST_P(UiMotionInGameTest, TheShopButtonBouncesEveryCycleOfItsLevel) {
    const auto [level, cycle] = GetParam();
    SeedReturningPlayer(100, 50, level);
    StartGameScene();
    GameObject* shop = Element("OpenShopBtn");
    ASSERT_NE(shop, nullptr);
    std::vector<double> rounds;
    bool up = false;
    double lastRise = -1e9;
    ASSERT_FALSE(StepUntil(
        [&] {
            const bool nowUp = shop->localScale.x > 1.0001f;
            // A round is three bounces within 3 s: its first rise starts it.
            if (nowUp && !up && engine().time.gameTime - lastRise > 4) rounds.push_back(engine().time.gameTime);
            if (nowUp && !up) lastRise = engine().time.gameTime;
            up = nowUp;
            return false;
        },
        3 * cycle + 5));
    ASSERT_GE(rounds.size(), 3u);
    // Each move shows both its ends, a frame each, and a wait ends on a frame: about the cycle.
    for (size_t i = 1; i < rounds.size(); ++i) EXPECT_NEAR(rounds[i] - rounds[i - 1], cycle, 0.6) << "round " << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, UiMotionInGameTest,
                         ::testing::Values(std::pair{3, 16.0}, std::pair{4, 36.0}));

}  // namespace

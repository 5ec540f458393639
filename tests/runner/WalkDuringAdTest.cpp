// A walk the script asks for while a full-screen ad covers the game stops where the player is,
// so the ad can be closed by the next line instead of the walk waiting for time that stands still.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "tests/rewards/AdsFixture.h"

namespace {

class WalkDuringAdTest : public rewardstest::AdsWorld {};

TEST_F(WalkDuringAdTest, AWalkUnderAnAdStopsAndTheScriptGoesOn) {
    rewards::AdsManager& ads = ReturningPlayerWithAds();
    ASSERT_TRUE(StepUntil([&] { return Network().IsReady(ads.InterstitialAdUnitId); }, 10));
    platform::GameObject* player = engine().Find("Player");
    ASSERT_NE(player, nullptr);
    const platform::Vector3 before = player->Position();
    ads.ShowInterAd();
    ASSERT_TRUE(UntilShowing(1));
    const double started = engine().time.realTime;
    EXPECT_EQ(PlayScript("walk-to TrashCan\n"), 0);
    EXPECT_LT(engine().time.realTime - started, 2) << "the walk waited under the ad";
    EXPECT_LT((player->Position() - before).Magnitude(), 0.5f);
    EXPECT_TRUE(Network().Showing());
    // Closed, the walk goes as always.
    StepFor(Network().Config().skipAfterSeconds + 0.2);
    ASSERT_TRUE(Press("AdSkipButton"));
    StepFor(0.5);
    EXPECT_EQ(PlayScript("walk-to TrashCan\n"), 0);
    EXPECT_GT((player->Position() - before).Magnitude(), 1);
}

}  // namespace

// The rewards that cost a video, watched to the end on the local ad network: the growing cash
// reward, the gift, and the wheel's double and skip each pay through their own offer, once.
#include <gtest/gtest.h>

#include <string>

#include "platform/Prefs.h"
#include "rewards/DailySpinWheel.h"
#include "rewards/RewardedBox.h"
#include "rewards/RewardedBoxBuilder.h"
#include "tests/rewards/AdsFixture.h"

namespace rewardstest {
namespace {

using rewards::DailySpinWheel;
using rewards::RewardedBox;

class RewardVideosTest : public AdsWorld {
protected:
    void UntilVideoReady() {
        ASSERT_TRUE(
            StepUntil([&] { return Network().IsReady(Ads().RewardedAdUnitId) && !Ads().isReWarded; }, 10));
    }
    float Cash() { return Prefs().GetFloat("cash"); }
};

TEST_F(RewardVideosTest, TheCashRewardPaysTenThenTwelveEachThroughItsVideo) {
    ReturningPlayerWithAds();
    for (int payment : {10, 12}) {
        SCOPED_TRACE("payment " + std::to_string(payment));
        const float before = Cash();
        UntilVideoReady();
        ASSERT_TRUE(Press("CashVideoBtn"));
        WatchToTheEnd();
        EXPECT_FLOAT_EQ(Cash() - before, static_cast<float>(payment));
    }
    EXPECT_EQ(TextOf("CashVideoBtnLabel"), "$ 16");
    EXPECT_EQ(Prefs().GetInt(RewardedBox::kCountKey), 2);
}

TEST_F(RewardVideosTest, TheGiftsVideoDropsItsBoxAndSendsTheGiftAway) {
    ReturningPlayerWithAds();
    UntilVideoReady();
    ASSERT_NE(engine().Find(rewards::RewardedBoxBuilder::kGiftName), nullptr);
    // Aimed at, the gift offers its button; the button starts the video.
    ASSERT_EQ(
        PlayScript(
            "walk-to RewardGift\naim RewardGift\nframes 3\nexpect ui GiftBoxBtn visible\npress GiftBoxBtn\n"),
        0);
    WatchToTheEnd();
    EXPECT_EQ(engine().Find(rewards::RewardedBoxBuilder::kGiftName), nullptr);
    EXPECT_EQ(RewardedBox::instacne->Cycle(), "hidden");
    EXPECT_EQ(TextOf("RewardText"), "Gift Box Received");
}

TEST_F(RewardVideosTest, TheWheelsDoubleAndSkipEachCostAVideoAndPayOnce) {
    ReturningPlayerWithAds();
    DailySpinWheel& wheel = *DailySpinWheel::Instance;
    wheel.StartSpin();
    StepFor(wheel.spinDuration + 0.5);
    const std::string prize = wheel.State()["prize"];
    const float cash = Cash();
    const int energy = Prefs().GetInt("energy");
    UntilVideoReady();
    wheel.WatchAdForDoubleReward();
    WatchToTheEnd();
    EXPECT_TRUE(Cash() > cash || Prefs().GetInt("energy") > energy) << "the double paid the prize again";
    EXPECT_EQ(wheel.rewardText->text, "You won: " + prize + "! (Doubled!)");
    EXPECT_FALSE(wheel.IsSpinAvailable());
    UntilVideoReady();
    wheel.WatchAdToSkipTimer();
    WatchToTheEnd();
    EXPECT_TRUE(wheel.IsSpinAvailable());
}

}  // namespace
}  // namespace rewardstest

// The growing cash reward and the gift box, in the game scene of a returning player: what each
// payment is from the stored keys (repaired where they disagree), one payment per video, a kill
// during a payment paying once or not at all, and the gift's one box and one rhythm.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "day/DayLog.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SaveTransaction.h"
#include "rewards/RewardedBox.h"
#include "rewards/RewardedBoxBuilder.h"
#include "shopfloor/PlacedItemManager.h"
#include "tests/support/GameWorld.h"

namespace {

using rewards::RewardedBox;

class RewardedBoxTest : public testworld::GameWorld {
protected:
    static constexpr float kCash = 100;

    RewardedBox& Box() { return *RewardedBox::instacne; }
    float Cash() { return Prefs().GetFloat("cash"); }
    // One watched video of the cash offer, its reward reported.
    bool WatchedCashVideo() {
        Box().WatchVideoGet10();
        return Box().GiveReward();
    }
    // The gift stands in the store (an object of the scene, not of the interface).
    bool GiftStands() { return engine().Find(rewards::RewardedBoxBuilder::kGiftName) != nullptr; }
    size_t BoxesLying() { return shopfloor::PlacedItemManager::Instance->placedObjects.size(); }
};

TEST_F(RewardedBoxTest, EachPaymentFollowsFromTheCountOfPaymentsWhateverTheStoredValueSays) {
    struct Case {
        std::optional<int> count, value;
        int first, second;
        bool repaired;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 10, 12, false},
        {0, std::nullopt, 10, 12, false},
        {3, 22, 22, 30, false},
        {5, -100, 40, 52, true},  // a negative value would take money
        {2, 1000000, 16, 22, true},
        {-4, 7, 10, 12, true},  // a count below zero is no count
        {INT_MAX, INT_MAX, static_cast<int>(RewardedBox::kMaxPayment),
         static_cast<int>(RewardedBox::kMaxPayment), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + (c.count ? std::to_string(*c.count) : "none") + ", value " +
                     (c.value ? std::to_string(*c.value) : "none"));
        Restart();
        Prefs().DeleteAll();
        SeedReturningPlayer(kCash);
        if (c.count) Prefs().SetInt(RewardedBox::kCountKey, *c.count);
        if (c.value) Prefs().SetInt(RewardedBox::kValueKey, *c.value);
        platform::LogCapture log;
        StartGameScene();
        EXPECT_EQ(log.Count(platform::LogLevel::Warning) > 0, c.repaired);
        EXPECT_EQ(TextOf("CashVideoBtnLabel"), "$ " + std::to_string(c.first));
        const float before = Cash();
        ASSERT_TRUE(WatchedCashVideo());
        EXPECT_FLOAT_EQ(Cash() - before, static_cast<float>(c.first));
        EXPECT_EQ(Prefs().GetInt(RewardedBox::kValueKey), c.second);
        EXPECT_EQ(TextOf("CashVideoBtnLabel"), "$ " + std::to_string(c.second));
        ASSERT_TRUE(WatchedCashVideo());
        EXPECT_FLOAT_EQ(Cash() - before, static_cast<float>(c.first + c.second));
    }
}

TEST_F(RewardedBoxTest, ASecondRewardReportForOneVideoPaysNothing) {
    SeedReturningPlayer(kCash);
    StartGameScene();
    EXPECT_FALSE(Box().GiveReward()) << "no video was asked for";
    Box().WatchVideoGet10();
    EXPECT_TRUE(Box().GiveReward());
    EXPECT_FALSE(Box().GiveReward());
    EXPECT_FLOAT_EQ(Cash(), kCash + 10);
    EXPECT_EQ(Prefs().GetInt(RewardedBox::kCountKey), 1);
}

// The disk stops after each durable write of the payment in turn, as a kill there would leave
// it: the restarted save has either no payment or the whole of it.
TEST_F(RewardedBoxTest, AKillDuringAPaymentPaysItOnceOrNotAtAll) {
    bool sawPaid = false, sawUnpaid = false;
    for (int stopAfter = 1; stopAfter < 40; ++stopAfter) {
        SCOPED_TRACE("the disk stops after write " + std::to_string(stopAfter));
        Restart();
        Prefs().DeleteAll();
        SeedReturningPlayer(kCash);
        Prefs().SetInt(RewardedBox::kCountKey, 3);
        StartGameScene();
        StepFor(0.1);
        int writes = 0;
        platform::SaveTransaction::SetWriteHook([&](std::string_view, bool) { return ++writes < stopAfter; });
        WatchedCashVideo();
        StepFor(0.1);
        const bool stopped = platform::SaveTransaction::DiskStopped();
        Close();
        platform::SaveTransaction::SetWriteHook(nullptr);
        Open();
        const int count = Prefs().GetInt(RewardedBox::kCountKey);
        if (count == 3) {
            sawUnpaid = true;
            EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), kCash);
        } else {
            sawPaid = true;
            EXPECT_EQ(count, 4);
            EXPECT_EQ(Prefs().GetInt(RewardedBox::kValueKey), 30);
            EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), kCash + 22);
        }
        if (!stopped) break;
    }
    EXPECT_TRUE(sawPaid);
    EXPECT_TRUE(sawUnpaid);
}

TEST_F(RewardedBoxTest, TheGiftDropsOneBoxThatIsSavedAndComesBackThirtySecondsAfterTheLatestClaim) {
    SeedReturningPlayer(kCash);
    StartGameScene();
    StepFor(0.5);
    ASSERT_TRUE(GiftStands());
    EXPECT_EQ(Box().Cycle(), "idle");
    const size_t before = BoxesLying();
    const int delivered = day::DayLog::Instance->Today().unitsDelivered;
    const int inStore = day::DayLog::UnitsInStore(engine());
    ASSERT_TRUE(Box().RewardBox());
    EXPECT_GT(day::DayLog::UnitsInStore(engine()), inStore);
    EXPECT_EQ(day::DayLog::Instance->Today().unitsDelivered - delivered,
              day::DayLog::UnitsInStore(engine()) - inStore)
        << "the box's goods join the day's ledger as delivered";
    EXPECT_FALSE(Box().RewardBox()) << "a second report for one gift drops nothing";
    EXPECT_EQ(BoxesLying(), before + 1);
    EXPECT_FALSE(GiftStands());
    EXPECT_EQ(Box().Cycle(), "hidden");
    StepFor(RewardedBox::kHiddenSeconds + 0.5);
    EXPECT_TRUE(GiftStands());
    // Claimed again while it stands: one rhythm, started over from the latest claim.
    StepFor(10);
    ASSERT_TRUE(Box().RewardBox());
    StepFor(RewardedBox::kHiddenSeconds - 1);
    EXPECT_FALSE(GiftStands());
    StepFor(1.5);
    EXPECT_TRUE(GiftStands());
    StepFor(RewardedBox::kShownSeconds);
    EXPECT_FALSE(GiftStands()) << "it stands 90 s and goes";
    EXPECT_EQ(BoxesLying(), before + 2);
    Restart();
    StartGameScene();
    StepFor(0.5);
    EXPECT_EQ(BoxesLying(), before + 2) << "the dropped boxes lie in the store after a restart";
}

}  // namespace

// One working day played through: the store opens, customers come in and shop, queue at the
// counter, 9 PM closes the store with customers still inside, and the day can be ended only
// once the last of them has gone, however they go.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/WallClock.h"
#include "tests/day/DayFixture.h"

namespace daytest {
namespace {

class DayScenarioTest : public DayTest {
protected:
    void SetUp() override {
        DayTest::SetUp();
        StartDay(2);  // four customers may be inside at once
        stockedUnits = Stock(8);
        log = std::make_unique<platform::LogCapture>();
        OpenStore();
    }
    void TearDown() override {
        log.reset();
        DayTest::TearDown();
    }
    void ExpectGoodsAccountedFor() {
        EXPECT_EQ(stockedUnits - UnitsOnShelves(), UnitsCarried() + carriedAway)
            << "goods are never made or lost";
    }
    // What the checkout does for a customer that has paid: counted with the sale, then out.
    void Serve(NPC_Controller& npc) {
        carriedAway += npc.carriedUnits;
        ++served;
        Queue().CountServed();
        npc.LeaveCounter(npc.gameObject().Position());
    }
    void ToNinePM() {
        Clock().currentTime = platform::WallClock::Now().Date().AddHours(20).AddMinutes(59);
        ASSERT_TRUE(StepUntil([&] { return Clock().dayTimeOut; }, 2));
    }
    std::vector<NPC_Controller*> Inside() {
        std::vector<NPC_Controller*> out;
        for (const auto& npc : Queue().npcsinShop)
            if (npc) out.push_back(npc.Get());
        return out;
    }

    int stockedUnits = 0;
    int carriedAway = 0;  // by customers who paid or left and despawned
    int served = 0;
    std::unique_ptr<platform::LogCapture> log;
};

TEST_F(DayScenarioTest, CustomersInsideAtNinePMHoldTheDayOpenUntilTheLastOneHasGone) {
    EXPECT_TRUE(Clock().shopOpenTag->ActiveInHierarchy());
    ASSERT_TRUE(StepUntil([&] { return Queue().npcsInQueue.size() >= 2; }, 150));
    ExpectGoodsAccountedFor();
    EXPECT_TRUE(log->Contains("The store is open"));
    EXPECT_TRUE(log->Contains("comes in"));
    EXPECT_TRUE(log->Contains(" takes "));
    EXPECT_TRUE(log->Contains("goes to the counter"));

    ToNinePM();
    ASSERT_GE(Inside().size(), 2u);
    EXPECT_TRUE(Shown("CantEndDay"));
    EXPECT_FALSE(Shown("EndDayBtn"));
    EXPECT_FALSE(Clock().isShopOpen);
    EXPECT_TRUE(log->Contains("9:00 PM, the store closes with"));

    // The checkout serves whoever reaches the counter; while anyone is still inside, shopping
    // or queueing, the day cannot be ended, however short the queue.
    const bool emptied = StepUntil(
        [&] {
            for (NPC_Controller* npc : Inside())
                if (npc->isCheckOutpoint && npc->once) Serve(*npc);
            if (Queue().CustomersInside() > 0) {
                if (Shown("EndDayBtn")) return true;
            }
            return Queue().CustomersInside() == 0;
        },
        180);
    ASSERT_TRUE(emptied);
    EXPECT_EQ(Queue().CustomersInside(), 0) << "the end-day control showed with customers inside";
    EXPECT_TRUE(Shown("EndDayBtn"));
    EXPECT_FALSE(Shown("CantEndDay"));
    EXPECT_TRUE(Shown("ObjectiveNoMoreCustomers"));
    EXPECT_GT(served, 0);

    // The street empties and nobody new comes.
    ASSERT_TRUE(StepUntil([&] { return Alive().empty(); }, 60)) << "everyone goes home";
    EXPECT_TRUE(log->Contains("The street is empty"));
    StepFor(25);
    EXPECT_TRUE(Alive().empty());
    ExpectGoodsAccountedFor();
    EXPECT_EQ(Prefs().GetInt(NPCS_Queue_Manager::kServedTodayKey), served);

    // The next day: closed at 9:00 AM, the served count of the day gone.
    ASSERT_TRUE(Press("EndDayBtn"));
    ASSERT_TRUE(Press("DayEndContinueBtn"));
    EXPECT_EQ(TextOf("DayCountTxt"), "2");
    EXPECT_EQ(ClockShown(), "09:00 AM");
    EXPECT_FALSE(Prefs().HasKey(NPCS_Queue_Manager::kServedTodayKey));
    EXPECT_TRUE(Shown("ShopIsClosedMessage")) << "goods on the shelves and the store closed";
    EXPECT_FALSE(Clock().dayOut);
}

TEST_F(DayScenarioTest, TheDayEndsWhenTheLastCustomerInsideLeavesWithoutBuying) {
    ASSERT_TRUE(StepUntil([&] { return Queue().CustomersInside() >= 1; }, 60));
    ToNinePM();
    ASSERT_FALSE(Shown("EndDayBtn"));
    // Whoever is inside gives up and goes: nobody pays, and still the day can end.
    for (NPC_Controller* npc : Inside()) {
        carriedAway += npc->carriedUnits;
        Queue().LeaveShop(*npc);
        npc->getOut = true;
    }
    EXPECT_TRUE(Shown("EndDayBtn"));
    EXPECT_EQ(Prefs().GetInt(NPCS_Queue_Manager::kServedTodayKey), 0);
}

}  // namespace
}  // namespace daytest

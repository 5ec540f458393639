// The hired cashier: hired from the staff window for energy or cash (once a day, never charged
// twice), on duty again after a restart within its day, gone at the next day's start, and
// serving a queue alone: every customer once, billed for what it carried, the day's figures as
// if the player had served.
#include <gtest/gtest.h>

#include "core/CurrencyManager.h"
#include "customers/Cashier.h"
#include "customers/CheckoutManager.h"
#include "customers/PaymentRules.h"
#include "day/DayLog.h"
#include "tests/customers/ShoppersFixture.h"

namespace daytest {
namespace {

using customers::Cashier;
using customers::CheckoutManager;
using customers::PaymentRules;

constexpr int kCashierLevel = core::GameManager::kCashierLevel;

// The tests start from the staff window and read the outcome back from the cashiers' flags, the
// stored settings and the panels on screen.
class CashierTest : public ShoppersTest {
protected:
    // A returning player at the cashier's level who has unlocked cashiers, the staff window open.
    void OpenStaffWindow(float cash, int energy, int level = kCashierLevel) {
        SeedReturningPlayer(cash, energy, level);
        Prefs().SetInt(Cashier::kUnlockedKey, 1);
        Prefs().DeleteKey(Cashier::kHireKey);  // each start is a day nobody was hired for yet
        StartGameScene();
        StepFor(2.5);  // the cashiers' start-up
        // A failed ASSERT here returns from this helper and not from the test that called it, so
        // the test's later checks then run without an open window.
        ASSERT_TRUE(Press("OpenStaffBtn"));
        Step();
    }
    std::vector<Cashier*> Cashiers() { return engine().FindObjectsOfType<Cashier>(true); }
    // Counts over every cashier found, not just the hired one, so a second hire by mistake would
    // show as 2.
    int OnDuty() {
        int n = 0;
        for (const Cashier* c : Cashiers()) n += c->isHierd ? 1 : 0;
        return n;
    }
    // Takes the panel as a pointer to a GameManager member so one check serves both offers. A
    // reference that is unset counts as not shown.
    bool OfferShown(platform::Ref<platform::GameObject> core::GameManager::*panel) {
        const auto& ref = core::GameManager::Instance.Get()->*panel;
        return ref && ref->ActiveInHierarchy();
    }
};

TEST_F(CashierTest, HiringFromTheStaffWindow) {
    struct Case {
        const char* what;
        float cash;
        int energy;
        const char* button;
        bool hired;
        float cashAfter;
        int energyAfter;
        bool energyOffer, cashOffer;
    };
    // Each price is tried at its edge: 20 energy or $200 is enough and leaves 0, while 19 energy
    // or $199.99 hires nobody, leaves the balance alone and opens the offer for the currency that
    // ran short. In the cash rows the 5 energy must stay 5.
    const Case cases[] = {
        {"exactly 20 energy", 0, 20, "HireCashierEnergyBtn", true, 0, 0, false, false},
        {"19 energy", 0, 19, "HireCashierEnergyBtn", false, 0, 19, true, false},
        {"exactly $200", 200, 5, "HireCashierCashBtn", true, 0, 5, false, false},
        {"a cent short of $200", 199.99f, 5, "HireCashierCashBtn", false, 199.99f, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own start of the game: the cashier hired by the row before would
        // otherwise still be on duty and the hire button hidden.
        Close();
        OpenStaffWindow(c.cash, c.energy);
        ASSERT_TRUE(Shown(c.button));
        ASSERT_TRUE(Press(c.button));
        EXPECT_EQ(OnDuty(), c.hired ? 1 : 0);
        EXPECT_EQ(CheckoutManager::Instance->isCashierInCounter, c.hired);
        // The tolerance is a tenth of a cent, so a balance of 199.99 cannot pass for 200.
        EXPECT_NEAR(Prefs().GetFloat("cash"), c.cashAfter, 0.001);
        EXPECT_EQ(Prefs().GetInt("energy"), c.energyAfter);
        EXPECT_EQ(OfferShown(&core::GameManager::energyOfferPanel), c.energyOffer);
        EXPECT_EQ(OfferShown(&core::GameManager::cashOfferPanel), c.cashOffer);
        Step();
        EXPECT_EQ(Shown("CashierOnDuty"), c.hired);
        EXPECT_EQ(Shown(c.button), !c.hired) << "the hire is offered only while nobody is on duty";
    }
}

TEST_F(CashierTest, ASecondHireWhileOneIsOnDutyChargesNothing) {
    OpenStaffWindow(1000, 100);
    ASSERT_TRUE(Press("HireCashierCashBtn"));
    ASSERT_EQ(OnDuty(), 1);
    // The window hides its buttons once somebody is on duty, so the hire is called directly, with
    // both values of its flag. Neither call may charge: cash stays at 1000 - 200 = 800 and energy
    // at 100.
    CheckoutManager::Instance->WatchVideoCahier(false);
    CheckoutManager::Instance->WatchVideoCahier(true);
    EXPECT_EQ(OnDuty(), 1) << "the other cashier stays home";
    EXPECT_NEAR(Prefs().GetFloat("cash"), 800, 0.001);
    EXPECT_EQ(Prefs().GetInt("energy"), 100);
    EXPECT_NEAR(Prefs().GetFloat("supplyCost"), 200, 0.001) << "the hire is one of the day's costs";
}

TEST_F(CashierTest, BelowItsLevelTheCashierIsNeitherUnlockedNorHired) {
    OpenStaffWindow(1000, 100, kCashierLevel - 1);
    // OpenStaffWindow has stored the unlock, so it is removed first; otherwise the check below
    // could not tell whether unlockCashier wrote it.
    Prefs().DeleteKey(Cashier::kUnlockedKey);
    core::GameManager::Instance->unlockCashier();
    EXPECT_FALSE(Prefs().HasKey(Cashier::kUnlockedKey));
    EXPECT_EQ(Prefs().GetInt("energy"), 100);
    // With the unlock stored by hand, the level alone has to keep both buttons hidden.
    Prefs().SetInt(Cashier::kUnlockedKey, 1);
    Step();
    EXPECT_FALSE(Shown("HireCashierEnergyBtn"));
    EXPECT_FALSE(Shown("HireCashierCashBtn"));
}

TEST_F(CashierTest, TheHireLastsTheDayAcrossARestartAndEndsAtTheNextDay) {
    OpenStaffWindow(1000, 100);
    ASSERT_TRUE(Press("HireCashierEnergyBtn"));
    // The game is started again by hand because OpenStaffWindow would reseed the player and delete
    // the stored hire, the very thing that must survive. The energy then reads 100 - 20 = 80; 60
    // would mean a second charge.
    Restart();
    StartGameScene();
    StepFor(2.5);
    EXPECT_EQ(OnDuty(), 1) << "hired for the whole day";
    EXPECT_TRUE(CheckoutManager::Instance->isCashierInCounter);
    EXPECT_EQ(Prefs().GetInt("energy"), 80) << "paid once";
    Clock().StartDay();
    EXPECT_EQ(OnDuty(), 0);
    EXPECT_FALSE(CheckoutManager::Instance->isCashierInCounter);
    // The second restart shows that the end of the hire was stored as well, and not just cleared
    // on the running cashier.
    Restart();
    StartGameScene();
    StepFor(2.5);
    EXPECT_EQ(OnDuty(), 0) << "the next day's start ended the hire";
}

TEST_F(CashierTest, TheCashierServesTheQueueAloneEachCustomerOnceAsThePlayerWould) {
    OpenStaffWindow(500, 100);
    Stock(3);
    const std::vector<ShelfDetails*> rows = StockedRows();
    ASSERT_GE(rows.size(), 3u);
    // Five units for one customer: more than a slot row shows at once is still all billed.
    std::vector<NPC_Controller*> queue = {&Carrying(1, {{rows[0], 2}, {rows[1], 3}}), &Carrying(2, {{rows[1], 1}}),
                                          &Carrying(3, {{rows[2], 2}, {rows[0], 0}})};
    // The expected figures come from what the customers carry, turned to whole cents per unit
    // before multiplying, as float sums would drift. The units are 5 + 1 + 2 = 8; the row with 0
    // units adds nothing.
    customers::Cents bills = 0, profits = 0;
    int units = 0;
    for (NPC_Controller* npc : queue) {
        for (const auto& goods : npc->GoodsToPay()) {
            const core::ItemData& item = core::GameManager::Instance->itemData[static_cast<size_t>(goods.product)];
            bills += PaymentRules::ToCents(item.price) * goods.unitCount;
            profits += (PaymentRules::ToCents(item.price) - PaymentRules::ToCents(item.cost)) * goods.unitCount;
            units += goods.unitCount;
        }
        npc->GoToCheckout();
    }
    // Cash and units are read before the hire, which is paid in energy: a cash hire would take
    // $200 and spoil the comparison of cash with the bills.
    const float cash = Prefs().GetFloat("cash");
    const int soldBefore = day::DayLog::Instance->Today().unitsSold;
    // Hired as the first customer reaches the counter: the cashier walks in while it waits.
    ASSERT_TRUE(Press("HireCashierEnergyBtn"));
    ASSERT_TRUE(StepUntil([&] { return Queue().CustomersInside() == 0; }, 180)) << "the cashier serves everyone";
    EXPECT_EQ(Prefs().GetInt(NPCS_Queue_Manager::kServedTodayKey), 3);
    EXPECT_EQ(PaymentRules::ToCents(Prefs().GetFloat("cash")), PaymentRules::ToCents(cash) + bills);
    EXPECT_EQ(PaymentRules::ToCents(Prefs().GetFloat("oneDayIncome")), bills);
    EXPECT_EQ(PaymentRules::ToCents(Prefs().GetFloat("totalProfitOneDay")), profits);
    EXPECT_EQ(Prefs().GetFloat("othercost", 0), 0) << "no change is given";
    EXPECT_EQ(day::DayLog::Instance->Today().unitsSold - soldBefore, units);
    EXPECT_FALSE(CheckoutManager::Instance->npc);
}

TEST_F(CashierTest, ACustomerWhoseCheckoutBeginsAsTheCashierArrivesIsServedOnce) {
    OpenStaffWindow(500, 100);
    Stock(1);
    ASSERT_TRUE(Press("HireCashierEnergyBtn"));
    Cashier* cashier = CheckoutManager::Instance->hiredCashier.Get();
    ASSERT_TRUE(StepUntil([&] { return cashier->isReached; }, 20));
    ShelfDetails* row = StockedRows().at(0);
    const customers::Cents price = PaymentRules::ToCents(row->Product()->price);
    NPC_Controller& npc = Carrying(1, {{row, 3}});
    npc.once = true;
    const float cash = Prefs().GetFloat("cash");
    // The checkout starts the serving as the customer begins, and the cashier's arrival step
    // asks for it too.
    CheckoutManager::Instance->BeginCheckout(npc);
    cashier->collectobject();
    ASSERT_TRUE(StepUntil([&] { return !CheckoutManager::Instance->npc && !CheckoutManager::Instance->CashierServingCustomer(); }, 60));
    // Time for a second serving to show, had one been started: it would raise the count to 2, the
    // units to 6 and the cash by another three prices.
    StepFor(5);
    EXPECT_EQ(Prefs().GetInt(NPCS_Queue_Manager::kServedTodayKey), 1);
    EXPECT_EQ(day::DayLog::Instance->Today().unitsSold, 3);
    EXPECT_EQ(PaymentRules::ToCents(Prefs().GetFloat("cash")), PaymentRules::ToCents(cash) + 3 * price)
        << "billed once";
}

}  // namespace
}  // namespace daytest

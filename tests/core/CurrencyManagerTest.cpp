// Cash and energy: the stored balances, the counting display and the day's totals.
#include <gtest/gtest.h>

#include "core/CurrencyBuilder.h"
#include "core/CurrencyManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "startup/SceneContext.h"
#include "tests/support/GameWorld.h"

using namespace platform;
using core::CurrencyManager;

namespace {

// The manager with its three labels, as the heads-up display has them.
void BuildLabels(startup::SceneContext& scene) {
    // Make lists this step after the currency builder because it needs the manager already in the
    // scene context. With no manager it creates no labels.
    CurrencyManager* c = scene.currency.Get();
    if (!c) return;
    c->cashtext = &scene.engine.CreateObject("CashText").AddComponent<Text>();
    c->energyText = &scene.engine.CreateObject("EnergyText").AddComponent<Text>();
    c->animatedText = &scene.engine.CreateObject("CashChangeText").AddComponent<Text>();
}

class CurrencyManagerTest : public testworld::GameWorld {
protected:
    // The settings store is open from the start: some tests ask the manager's static helpers.
    void SetUp() override {
        GameWorld::SetUp();
        Open();
    }
    // Tests write their starting balances to Prefs before calling this. The manager reads them
    // about a second of game time later, so each test then uses Run to choose whether it acts
    // before or after that read.
    CurrencyManager& Make() {
        Mount({{"currency", core::CurrencyBuilder::Build}, {"labels", BuildLabels}});
        return *CurrencyManager::Instance;
    }
    // Advances in whole frames until the requested game time has passed, so it can overshoot by
    // part of a frame. The 1e-9 taken off the end keeps a tiny rounding error in the summed frame
    // times from costing one extra frame.
    void Run(double seconds, float frame = 1.0f / 30.0f) {
        const double end = engine().time.gameTime + seconds - 1e-9;
        while (engine().time.gameTime < end) engine().Frame(frame);
    }
};

// The checks sit at 0.9 s, 1.1 s and 2.3 s of game time: before the read at one second, just after
// it while the counter is moving, and once the count has ended.
TEST_F(CurrencyManagerTest, TheStartRoutineReadsTheBalancesAfterOneSecondAndCountsUpToThem) {
    Prefs().SetFloat("cash", 123.45f);
    Prefs().SetInt("energy", 77);
    CurrencyManager& c = Make();
    Run(0.9);
    EXPECT_FALSE(c.BalancesLoaded());
    EXPECT_EQ(c.cashtext->text, "$0.00");
    Run(0.2);
    EXPECT_TRUE(c.BalancesLoaded());
    EXPECT_FLOAT_EQ(c.targetCash, 123.45f);
    EXPECT_EQ(c.energyText->text, "77");
    EXPECT_TRUE(c.animatedText->gameObject().ActiveSelf()) << "the counter is moving";
    Run(1.2);
    // The count lands exactly on the stored balance, so a price of exactly the balance is
    // affordable.
    EXPECT_EQ(c.cashAvailable, 123.45f);
    EXPECT_EQ(c.cashtext->text, "$123.45");
    EXPECT_FALSE(c.animatedText->gameObject().ActiveSelf());
}

TEST_F(CurrencyManagerTest, TwoQuickEarningsAddUpInTheStoreAndOnTheCounter) {
    Prefs().SetFloat("cash", 100);
    CurrencyManager& c = Make();
    Run(2.5);
    ASSERT_EQ(c.cashtext->text, "$100.00");
    // The store already holds 100, so the two earnings should give 110 and then 120. The second
    // comes 0.4 s after the first, while the counter is still on its way to 110.
    c.AddCash(10);
    EXPECT_EQ(c.animatedText->text, "+10.00");
    EXPECT_EQ(c.animatedText->color, (Color{0, 1, 0, 1}));
    Run(0.4);
    c.AddCash(10);
    // No frame has run since the second call, so the store has to be written inside AddCash and
    // not when the counter arrives.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 120);
    Run(1.5);
    EXPECT_EQ(c.cashAvailable, 120.0f);
    EXPECT_EQ(c.cashtext->text, "$120.00");
    // Income is 10 + 10 = 20. The 100 loaded at the start must not be counted as earned.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("oneDayIncome"), 20);
}

// The label is the balance every frame, whatever wrote over it or whichever label it is.
TEST_F(CurrencyManagerTest, TheCashLabelShowsTheBalanceAgainTheFrameAfterItWasChanged) {
    Prefs().SetFloat("cash", 42.5f);
    CurrencyManager& c = Make();
    Run(2.5);
    ASSERT_EQ(c.cashtext->text, "$42.50");
    c.cashtext->text = "$0.00";
    Run(1.0 / 30);
    EXPECT_EQ(c.cashtext->text, "$42.50");
    // Swapping the label object checks that the text is written to whatever cashtext points to
    // now, even if the balance has not changed since the last frame.
    c.cashtext = &engine().CreateObject("OtherCashText").AddComponent<Text>();
    Run(1.0 / 30);
    EXPECT_EQ(c.cashtext->text, "$42.50");
}

TEST_F(CurrencyManagerTest, SpendingIsNotRefusedAndCountsIntoTheDaysCosts) {
    Prefs().SetFloat("cash", 5);
    CurrencyManager& c = Make();
    Run(2.5);
    // 5 - 7.5 leaves -2.5, and the purchase goes through. The minus sign ends up after the dollar
    // sign in the label, and the day's cost is stored as a positive 7.5.
    c.MinusCash(7.5f);
    EXPECT_EQ(c.animatedText->text, "-7.50");
    EXPECT_EQ(c.animatedText->color, (Color{1, 0, 0, 1}));
    Run(1.5);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), -2.5f);
    EXPECT_EQ(c.cashtext->text, "$-2.50");
    EXPECT_FLOAT_EQ(Prefs().GetFloat("supplyCost"), 7.5f);
}

TEST_F(CurrencyManagerTest, DayTotalsStartFromTheStoredTotals) {
    Prefs().SetFloat("cash", 50);
    Prefs().SetFloat("oneDayIncome", 30);
    CurrencyManager& c = Make();
    Run(1.5);
    c.AddCash(5);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("oneDayIncome"), 35);
    // A new day deletes the totals: the next income is that income alone.
    Prefs().DeleteKey("oneDayIncome");
    // The total has to be read from the store on this call. A sum remembered by the manager would
    // give 35 + 4 = 39 instead of 4. Cash is not reset with the day, so it reaches 50 + 5 + 4 =
    // 59.
    c.AddCash(4);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("oneDayIncome"), 4);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 59);
}

TEST_F(CurrencyManagerTest, AChangeBeforeTheBalanceIsReadStartsFromTheStoredBalance) {
    Prefs().SetFloat("cash", 80);
    CurrencyManager& c = Make();
    // At 0.1 s the stored 80 has not been read yet. Adding to the manager's unread balance would
    // save 20 over it, so the change has to begin from the store: 80 + 20 = 100.
    Run(0.1);
    c.AddCash(20);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 100) << "the saved 80 must not be lost";
    Run(2.5);
    EXPECT_EQ(c.cashtext->text, "$100.00");
}

struct EarlyEnergyCase {
    int stored;
    int change;  // added when positive, spent when negative
    int expected;
};

class EarlyEnergyTest : public CurrencyManagerTest, public ::testing::WithParamInterface<EarlyEnergyCase> {};

// The result is checked twice: straight after the change, and again at 1.5 s when the regular read
// has happened. The second check would catch a late read that undoes the change or applies it a
// second time.
TEST_P(EarlyEnergyTest, AnEnergyChangeBeforeTheBalancesAreReadStartsFromTheStoredEnergy) {
    const EarlyEnergyCase& c = GetParam();
    Prefs().SetInt("energy", c.stored);
    CurrencyManager& currency = Make();
    Run(0.5);
    ASSERT_FALSE(currency.BalancesLoaded());
    if (c.change > 0)
        currency.AddEnergy(c.change);
    else
        currency.DecreaseEnergy(-c.change);
    EXPECT_EQ(Prefs().GetInt("energy"), c.expected);
    Run(1);
    EXPECT_TRUE(currency.BalancesLoaded());
    EXPECT_EQ(currency.energyTotal, c.expected);
    EXPECT_EQ(Prefs().GetInt("energy"), c.expected);
    EXPECT_EQ(currency.energyText->text, std::to_string(c.expected));
}

// The last two rows cover the lower limit. A stored -5 counts as 0 before 10 is added, giving 10
// and not 5, and spending 50 out of 20 stops at 0.
INSTANTIATE_TEST_SUITE_P(Changes, EarlyEnergyTest,
                         ::testing::Values(EarlyEnergyCase{100, -30, 70}, EarlyEnergyCase{40, 25, 65},
                                           EarlyEnergyCase{-5, 10, 10}, EarlyEnergyCase{20, -50, 0}));

TEST_F(CurrencyManagerTest, EnergyNeverGoesBelowZeroAndANegativeStoredValueIsRepaired) {
    Prefs().SetInt("energy", -12);
    CurrencyManager& c = Make();
    // The capture has to exist before Run, since the warning is logged when the balances are read
    // at about one second.
    LogCapture log;
    Run(1.1);
    EXPECT_EQ(c.energyTotal, 0);
    EXPECT_EQ(Prefs().GetInt("energy"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "negative"));
    c.AddEnergy(10);
    c.DecreaseEnergy(25);
    EXPECT_EQ(c.energyTotal, 0);
    EXPECT_EQ(Prefs().GetInt("energy"), 0);
}

TEST_F(CurrencyManagerTest, AnIntermediateValueHalfwayBetweenCentsShowsTheEvenCent) {
    CurrencyManager& c = Make();
    // A frame of 1/32 s is exact in binary, so neither the time nor the amount picks up a rounding
    // error. With 1/30 s the value would miss the exact half cent this test is about.
    Run(1.25, 1.0f / 32);  // balances read (cash absent: 0)
    c.targetCash = 4;
    // Resetting the elapsed time starts a fresh count from 0 to 4, whose first frame gives 4 / 32
    // = 0.125. Rounding halves upwards would show 0.13.
    c.elapsedTime = 0;
    // One frame of 1/32 s moves 1/32 of the way: exactly 0.125, shown as the even 0.12.
    engine().Frame(1.0f / 32);
    ASSERT_EQ(c.cashAvailable, 0.125f);
    EXPECT_EQ(c.cashtext->text, "$0.12");
}

TEST_F(CurrencyManagerTest, FirstRunBalancesAreWrittenOnlyWithoutStoredCashAndGiftsAddToTheStore) {
    // No manager is mounted here: these static helpers work on the settings store alone. A stored
    // cash value marks a game already begun, so the second call leaves both 7 and 3 as they are.
    CurrencyManager::WriteFirstRunBalances();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 40);
    EXPECT_EQ(Prefs().GetInt("energy"), 100);
    Prefs().SetFloat("cash", 7);
    Prefs().SetInt("energy", 3);
    CurrencyManager::WriteFirstRunBalances();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 7);
    EXPECT_EQ(Prefs().GetInt("energy"), 3);
    CurrencyManager::AddToStoredCash(300);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 307);
}

// The tolerance scales with the values. A gap of 0.5 at a million is a ratio of 5e-7 and passes,
// while 0.01 at 100 is 1e-4 and fails. There is no fixed minimum tolerance, so even 1e-30 differs
// from 0.
TEST(CurrencyApproximately, ComparesRelativeToTheLargerValue) {
    EXPECT_TRUE(CurrencyManager::Approximately(120.0f, 120.0f));
    EXPECT_TRUE(CurrencyManager::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(CurrencyManager::Approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(CurrencyManager::Approximately(100.0f, 100.01f));
    EXPECT_FALSE(CurrencyManager::Approximately(0.0f, 1e-30f));
}

}  // namespace

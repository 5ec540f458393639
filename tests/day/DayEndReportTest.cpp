// The day-end report: the day's figures from the store, the count-ups, the profit's colour,
// the video offer and the energy exchange, and continuing into the next day.
#include <gtest/gtest.h>

#include "core/CurrencyManager.h"
#include "day/DayEndReport.h"
#include "day/DayLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "rewards/AdsManager.h"
#include "tests/StandIns.h"

using namespace platform;
using day::DayEndReport;

namespace {

// Runs the day-end report on a bare engine with its own preference store, without loading the game
// scene. Each test puts figures in the store, usually through Day, then activates the panel, which
// makes the report read them; Run steps frames so the count-ups can progress. Figures therefore
// have to be stored before the panel is activated, and a test that wants a fresh reading switches
// the panel off and on again. The currency, ads, clock and log components share one managers
// object, and the tests read the results from the texts, the store and those components.
class DayEndReportTest : public ::testing::Test {
protected:
    // The store becomes current and receives its cash and energy before the first frames run, so
    // the currency component starts from 40 and 12. Tests that expect 240, 140 or 60 in cash count
    // from that 40.
    void SetUp() override {
        Log::SetConsole(false);
        Prefs::SetCurrent(&prefs);
        GameObject& managers = engine.CreateObject("Managers");
        ads = &managers.AddComponent<rewards::AdsManager>();
        currency = &managers.AddComponent<core::CurrencyManager>();
        clock = &managers.AddComponent<standins::Clock>();
        log = &managers.AddComponent<day::DayLog>();
        prefs.SetFloat("cash", 40);
        prefs.SetInt("energy", 12);
        Run(1.1);
        panel = &engine.CreateObject("DayEndPanel");
        // Switched off before the report is added, so the report first opens in a test, when all
        // its texts and buttons are wired and the day's figures are stored.
        panel->SetActive(false);
        report = &panel->AddComponent<DayEndReport>();
        auto text = [&](const char* name) { return &engine.CreateObject(name, panel).AddComponent<Text>(); };
        report->oneDayIncomeText = text("Income");
        report->supplyCostText = text("Supply");
        report->totalProfitText = text("Profit");
        report->cashAvailableText = text("Cash");
        report->othercostText = text("Other");
        report->day_CountText = text("Day");
        report->totalCustomersEntertainedText = text("Served");
        report->cashChangeText = text("CashChange");
        report->doubleRewardBtn = &engine.CreateObject("Video", panel);
        report->Btn1 = &engine.CreateObject("Continue1", panel);
        report->Btn2 = &engine.CreateObject("Continue2", panel);
        report->notEnoughEnergy = &engine.CreateObject("NotEnoughEnergy", panel);
        report->notEnoughEnergy->SetActive(false);
    }
    // The engine quits while the store is still current, so components that touch preferences as
    // they shut down still find it.
    void TearDown() override {
        engine.Quit();
        Prefs::SetCurrent(nullptr);
        Log::SetConsole(true);
    }
    // Steps whole frames of a thirtieth of a second until the time is reached. The 1e-9 keeps
    // rounding from adding a frame when the time is an exact number of them: 1.1 s is 33 frames.
    void Run(double seconds) {
        const double end = engine.time.gameTime + seconds - 1e-9;
        while (engine.time.gameTime < end) engine.Frame(1.0f / 30.0f);
    }
    // Writes the figures straight to the store, so the cash balance does not move with them. The
    // profit is given separately and need not agree with income less costs.
    void Day(float income, float supply, float other, float profit, int served) {
        prefs.SetFloat("oneDayIncome", income);
        prefs.SetFloat("supplyCost", supply);
        prefs.SetFloat("othercost", other);
        prefs.SetFloat("totalProfitOneDay", profit);
        prefs.SetInt("totalCustomersEntertained", served);
    }

    // Declared before the engine, so it is destroyed after it and outlives every component.
    Prefs prefs;
    Engine engine;
    rewards::AdsManager* ads = nullptr;
    core::CurrencyManager* currency = nullptr;
    standins::Clock* clock = nullptr;
    day::DayLog* log = nullptr;
    GameObject* panel = nullptr;
    DayEndReport* report = nullptr;
};

TEST_F(DayEndReportTest, IncomeCountsUpInWholeDollarsAndEndsInTwoDecimalsAlwaysAsMoney) {
    Day(57.5f, 12, 1, 20.25f, 7);
    panel->SetActive(true);
    // Before any frame has run the text already holds the final amount; the count from a low
    // number starts with the frames that follow.
    EXPECT_EQ(report->oneDayIncomeText->text, "$57.50");
    EXPECT_EQ(report->totalCustomersEntertainedText->text, "7");
    EXPECT_EQ(report->day_CountText->text, "1");
    EXPECT_EQ(report->othercostText->text, "$1.00");
    Run(1.0);
    ASSERT_EQ(report->oneDayIncomeText->text.substr(0, 1), "$");
    // One second in, the count should be near half of 57.50, about 28, hence the bounds of 20 and
    // 35. Parsing stops at a decimal point, so the separate search for '.' is what proves whole
    // dollars.
    const int halfway = std::stoi(report->oneDayIncomeText->text.substr(1));
    EXPECT_GT(halfway, 20);
    EXPECT_LT(halfway, 35);
    EXPECT_EQ(report->oneDayIncomeText->text.find('.'), std::string::npos);
    Run(1.2);
    EXPECT_EQ(report->oneDayIncomeText->text, "$57.50");
    EXPECT_EQ(report->supplyCostText->text, "$12.00");
    // At 2.2 s the income has finished but the profit has not; the last run takes the total to 3.2
    // s, past its end.
    EXPECT_NE(report->totalProfitText->text, "$20.25") << "the profit counts for 3 s";
    Run(1.0);
    EXPECT_EQ(report->totalProfitText->text, "$20.25");
}

// A day whose sales made a profit while the supplies bought cost more: the report shows the fall
// of the cash beside the profit, so the two do not seem to contradict each other.
TEST_F(DayEndReportTest, TheCashChangeIsIncomeLessSuppliesAndOtherCosts) {
    // 18.36 - 24 - 0 gives -5.64, with the minus after the dollar sign, and 50 - 12 - 1.5 gives
    // 36.50. The first day has a profit of 8.61 and still shows red, so the colour follows the
    // change and not the profit. A change of zero is red too.
    const struct {
        float income, supply, other, profit;
        const char* change;
        bool green;
    } days[] = {{18.36f, 24, 0, 8.61f, "$-5.64", false}, {50, 12, 1.5f, 20, "$36.50", true}, {0, 0, 0, 0, "$0.00", false}};
    for (const auto& d : days) {
        Day(d.income, d.supply, d.other, d.profit, 3);
        panel->SetActive(true);
        // Longer than the 3 s profit count, the slowest, so every figure is at its final text.
        Run(3.2);
        EXPECT_EQ(report->cashChangeText->text, d.change) << d.income;
        EXPECT_EQ(report->cashChangeText->color, d.green ? Color(0, 1, 0, 1) : report->myColorRed) << d.income;
        for (const Text* figure : {report->oneDayIncomeText.Get(), report->supplyCostText.Get(),
                                   report->othercostText.Get(), report->totalProfitText.Get(),
                                   report->cashAvailableText.Get()})
            EXPECT_EQ(figure->text.substr(0, 1), "$") << figure->gameObject().name << ": " << figure->text;
        panel->SetActive(false);
    }
}

TEST_F(DayEndReportTest, AProfitAboveZeroIsGreenAndOtherwiseRed) {
    // The colour is checked with no frame run, so it has to be set on opening and not when the
    // count ends. The first pair is spelled out because the element type is deduced from it.
    for (auto [profit, green] : {std::pair{0.0f, false}, {0.01f, true}, {-3.0f, false}}) {
        Day(10, 0, 0, profit, 1);
        panel->SetActive(true);
        EXPECT_EQ(report->totalProfitText->color, green ? Color(0, 1, 0, 1) : report->myColorRed) << profit;
        panel->SetActive(false);
    }
}

// Each exchange turns 5 energy into 100 cash: 12 falls to 7 and then 2, while 40 rises to 140 and
// then 240. The third finds only 2 and must leave both balances alone.
TEST_F(DayEndReportTest, TheExchangeWorksTwiceFromTwelveEnergyThenShowsTheNotice) {
    Day(0, 0, 0, 0, 0);
    panel->SetActive(true);
    report->GiveCashwithEnergy();
    report->GiveCashwithEnergy();
    EXPECT_EQ(currency->energyTotal, 2);
    EXPECT_FLOAT_EQ(prefs.GetFloat("cash"), 240);
    EXPECT_EQ(report->cashAvailableText->text, "$240.00");
    EXPECT_FALSE(report->notEnoughEnergy->ActiveSelf());
    report->GiveCashwithEnergy();
    EXPECT_TRUE(report->notEnoughEnergy->ActiveSelf());
    EXPECT_EQ(currency->energyTotal, 2);
    EXPECT_FLOAT_EQ(prefs.GetFloat("cash"), 240);
}

// Exactly the exchange's price is enough; one short shows the notice, which the next report no
// longer shows.
TEST_F(DayEndReportTest, TheExchangeTakesExactlyItsPriceAndTheNoticeGoesWithTheReport) {
    struct Case {
        int energy;
        bool exchanged;
    };
    for (const Case& c : {Case{DayEndReport::kExchangeEnergy, true}, Case{DayEndReport::kExchangeEnergy - 1, false}}) {
        SCOPED_TRACE(c.energy);
        prefs.SetInt("energy", c.energy);
        prefs.SetFloat("cash", 40);
        Run(1.1);  // the currency reads its balances again
        // Sets the balance held in memory as well as the stored one, so both agree on the case's
        // energy when the exchange runs.
        currency->energyTotal = c.energy;
        Day(0, 0, 0, 0, 0);
        panel->SetActive(true);
        report->GiveCashwithEnergy();
        EXPECT_EQ(currency->energyTotal, c.exchanged ? 0 : c.energy);
        EXPECT_FLOAT_EQ(prefs.GetFloat("cash"), c.exchanged ? 140 : 40);
        EXPECT_EQ(report->notEnoughEnergy->ActiveSelf(), !c.exchanged);
        panel->SetActive(false);
        panel->SetActive(true);  // the next day's report
        EXPECT_FALSE(report->notEnoughEnergy->ActiveSelf());
        panel->SetActive(false);
    }
}

TEST_F(DayEndReportTest, TheVideoOfferStaysWhenNoVideoIsReadyAndGoesOnceWatched) {
    panel->SetActive(true);
    report->doubleprofitWatchVideo();
    // The offer is recorded with the ads component even though no video can play.
    EXPECT_EQ(ads->option, DayEndReport::kVideoOffer);
    EXPECT_TRUE(report->doubleRewardBtn->ActiveSelf()) << "the ad stand-in has no video ready";
    // Called directly, as no video will finish to grant it. One grant takes the cash from 40 to
    // 60; a second would make it 80.
    report->GiveReward2x();
    report->GiveReward2x();  // a second grant in the same showing gives nothing
    EXPECT_FLOAT_EQ(prefs.GetFloat("cash"), 60);
    EXPECT_FALSE(report->doubleRewardBtn->ActiveSelf());
    EXPECT_TRUE(report->Btn2->ActiveSelf());
    panel->SetActive(false);
    panel->SetActive(true);
    // Opening the report again re-arms the single grant and brings the offer back.
    EXPECT_TRUE(report->once);
    EXPECT_TRUE(report->doubleRewardBtn->ActiveSelf());
}

TEST_F(DayEndReportTest, ContinueLogsTheDayThenStartsTheNextThroughTheClock) {
    Day(30, 10, 0, 8, 3);
    currency->AddCash(0);  // the cash stays 40: the day's figures below are what the log keeps
    panel->SetActive(true);
    report->Continue();
    ASSERT_EQ(log->days.size(), 1u);
    // The stored day count starts at zero and is absent here, so the first day is logged as 1.
    EXPECT_EQ(log->days[0].day, 1);
    EXPECT_EQ(log->days[0].served, 3);
    // The order matters: the clock is told of the day's end before it is told to log it.
    EXPECT_EQ(clock->told, (std::vector<std::string>{"day end", "log day end"}));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(DayEndReportTest, ADayTwoReportShowsOnlyDayTwo) {
    Day(30, 10, 0, 8, 3);
    panel->SetActive(true);
    report->Continue();
    // The day start deletes the day's keys (the clock's part); day two earns on its own.
    for (const char* key : {"oneDayIncome", "supplyCost", "othercost", "totalProfitOneDay", "totalCustomersEntertained"})
        prefs.DeleteKey(key);
    // The clock used here does not advance the count, so the test does; a stored 1 shows as day 2.
    prefs.SetInt("daycount", 1);
    // Adding cash also adds to the day's income, which is how 4.50 reaches the report without Day.
    // The supply cost has no key now and reads as zero.
    currency->AddCash(4.5f);
    panel->SetActive(true);
    EXPECT_EQ(report->day_CountText->text, "2");
    EXPECT_EQ(report->oneDayIncomeText->text, "$4.50");
    EXPECT_EQ(report->supplyCostText->text, "$0.00");
}

}  // namespace

// The days ledger: a day opens with the cash and goods the store has, counts what is delivered,
// sold and thrown away, keeps its opening figures across a restart, and the next day opens with
// what this one ended with.
#include <gtest/gtest.h>

#include <memory>

#include "day/DayLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

using namespace platform;
using day::DayLog;

namespace {

class DayLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Prefs::SetCurrent(&prefs);
        prefs.SetFloat("cash", 40);
        prefs.SetInt("daycount", 2);
    }
    void TearDown() override {
        engine.reset();
        Prefs::SetCurrent(nullptr);
        Log::SetConsole(true);
    }
    // A start of the game: a new scene with the log in it, run until the day has opened.
    DayLog& Start() {
        engine.reset();
        engine = std::make_unique<Engine>();
        log = &engine->CreateObject("DayLog").AddComponent<DayLog>();
        const double end = engine->time.gameTime + DayLog::kOpenDelay + 0.1;
        while (engine->time.gameTime < end) engine->Frame(1.0f / 30.0f);
        return *log;
    }

    Prefs prefs;
    std::unique_ptr<Engine> engine;
    DayLog* log = nullptr;
};

TEST_F(DayLedgerTest, ADayKeepsItsOpeningFiguresAcrossARestart) {
    Start();
    EXPECT_EQ(log->Today().day, 3);
    EXPECT_EQ(log->Today().cashStartCents, 4000);
    DayLog::UnitsDelivered(12);
    DayLog::UnitsSold(5);
    DayLog::UnitsDiscarded(2);
    DayLog::UnitsDiscarded(0);
    prefs.SetFloat("cash", 55.5f);
    prefs.SetFloat("oneDayIncome", 15.5f);

    Start();  // the game quits in the middle of the day and starts again
    const DayLog::Ledger& today = log->Today();
    EXPECT_EQ(today.day, 3);
    EXPECT_EQ(today.cashStartCents, 4000) << "the day began with $40, not with the cash at the restart";
    EXPECT_EQ(today.unitsDelivered, 12);
    EXPECT_EQ(today.unitsSold, 5);
    EXPECT_EQ(today.unitsDiscarded, 2);

    const day::DaySummary& d = log->EndDay();
    EXPECT_EQ(d.day, 3);
    EXPECT_FLOAT_EQ(d.cashStart, 40);
    EXPECT_FLOAT_EQ(d.cashEnd, 55.5f);
    EXPECT_TRUE(DayLog::MoneyConserved(d)) << DayLog::Line(d);
    EXPECT_EQ(d.unitsStart, 0);
    EXPECT_EQ(d.unitsEnd, 0) << "an empty scene holds no goods";
    EXPECT_FALSE(DayLog::GoodsConserved(d)) << "twelve in, seven out, none left: five went missing";
    // The next day opens with this one's end.
    EXPECT_EQ(log->Today().day, 4);
    EXPECT_EQ(log->Today().cashStartCents, 5550);
    EXPECT_EQ(log->Today().unitsSold, 0);
}

TEST_F(DayLedgerTest, AStoredLedgerThatCannotBeUsedOpensTheDayAsTheStoreIs) {
    struct Case {
        const char* name;
        const char* stored;
    };
    const Case cases[] = {
        {"not JSON", "{\"day\": 3, "},
        {"a count as text", R"({"day":3,"cashStartCents":100,"unitsStart":"12","unitsDelivered":0,"unitsSold":0,"unitsDiscarded":0})"},
        {"a negative count", R"({"day":3,"cashStartCents":100,"unitsStart":-4,"unitsDelivered":0,"unitsSold":0,"unitsDiscarded":0})"},
        {"a field missing", R"({"day":3,"cashStartCents":100,"unitsStart":4,"unitsSold":0,"unitsDiscarded":0})"},
        {"yesterday's", R"({"day":2,"cashStartCents":100,"unitsStart":4,"unitsDelivered":1,"unitsSold":0,"unitsDiscarded":0})"},
    };
    for (const Case& c : cases) {
        prefs.SetString(DayLog::kLedgerKey, c.stored);
        Start();
        EXPECT_EQ(log->Today().day, 3) << c.name;
        EXPECT_EQ(log->Today().cashStartCents, 4000) << c.name;
        EXPECT_EQ(log->Today().unitsDelivered, 0) << c.name;
    }
    prefs.SetString(DayLog::kLedgerKey,
                    R"({"day":3,"cashStartCents":100,"unitsStart":4,"unitsDelivered":1,"unitsSold":0,"unitsDiscarded":0})");
    Start();
    EXPECT_EQ(log->Today().cashStartCents, 100) << "today's ledger is taken as it is";
    EXPECT_EQ(log->Today().unitsStart, 4);
}

}  // namespace

// The day clock as a player meets it: opening at 9 AM, a minute every half second, closing in
// the afternoon, 9 PM, a restart in the middle of a day, the tutorial's endless day, and the next
// day that comes once however often it is asked for.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/WallClock.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/LevelManager.h"
#include "tests/day/DayFixture.h"

namespace daytest {
namespace {

using platform::DateTime;
using platform::LogCapture;

// Gives today's date at a chosen hour and minute. Tests assign it to currentTime to jump the clock
// close to the minute they need, and the next tick then adds a minute to it.
DateTime Today(int hour, int minute) {
    return platform::WallClock::Now().Date().AddHours(hour).AddMinutes(minute);
}

class DayClockTest : public DayTest {};

// Opening starts a sky pass that holds the first minute back about 6 s; after that a minute passes
// every 0.5 s, which the long step further down depends on.
TEST_F(DayClockTest, OpeningAt9TheFirstMinuteComesAfterTheSkyPassAndTheDayLastsSixMinutes) {
    StartDay();
    EXPECT_EQ(ClockShown(), "09:00 AM");
    EXPECT_EQ(TextOf("DayCountTxt"), "1");
    OpenStore();
    const double first = SecondsUntilShown("09:01 AM", 10);
    EXPECT_NEAR(first, 6.0, 0.1);
    // The wait is counted from the moment 09:01 showed, so two more minutes take 2 x 0.5 s = 1 s.
    EXPECT_NEAR(SecondsUntilShown("09:03 AM", 2), 1.0, 0.05) << "a minute every half second";
    // 9:00 PM is 720 minutes after 9:00 AM: 360 s of clock after the first minute's wait.
    StepFor(358.4);
    // From 09:03 AM to 08:59 PM is 716 minutes, or 358 s. The 358.4 s step stops just short of the
    // next tick at 358.5 s, so the following half second brings 9 PM.
    EXPECT_EQ(ClockShown(), "08:59 PM");
    EXPECT_FALSE(Clock().dayTimeOut);
    EXPECT_TRUE(Clock().isShopOpen);
    StepFor(0.5);
    EXPECT_EQ(ClockShown(), "09:00 PM");
    EXPECT_TRUE(Clock().dayTimeOut);
    EXPECT_TRUE(Clock().dayOut);
    EXPECT_FALSE(Clock().isShopOpen);
    // The stored flags are checked beside the live ones because a restarted scene has just the
    // stored ones to go by.
    EXPECT_EQ(Prefs().GetInt(TimerScript::kShopOpenKey), 0);
    EXPECT_EQ(Prefs().GetInt(TimerScript::kDayTimeOutKey), 1);
    EXPECT_TRUE(Clock().shopCloseTag->ActiveInHierarchy());
    EXPECT_FALSE(Clock().shopOpenTag->ActiveInHierarchy());
    EXPECT_TRUE(Shown("EndDayBtn")) << "nobody was inside";
    // Five seconds would be ten more minutes if the clock still ticked.
    StepFor(5);
    EXPECT_EQ(ClockShown(), "09:00 PM") << "the clock stands after the day";
}

TEST_F(DayClockTest, ClosingInTheAfternoonKeepsTheClockRunningAndNinePMTogglesNothingMore) {
    StartDay();
    OpenStore();
    ASSERT_GT(SecondsUntilShown("09:01 AM", 10), 0);
    // The jump waits until 09:01 has shown, because the sky pass is over by then and the next
    // minute is due within half a second.
    Clock().currentTime = Today(14, 59);
    ASSERT_GT(SecondsUntilShown("03:00 PM", 1), 0);
    StepFor(1.1);  // past the board's lock
    // OpenCloseShop is a toggle: the same call that opened the store in OpenStore now closes it.
    Clock().OpenCloseShop(false);
    EXPECT_FALSE(Clock().isShopOpen);
    EXPECT_TRUE(Clock().isTimerRunning);
    // Ten minutes take 5 s, part of which the wait for the lock has already used, so 6 s is
    // enough.
    EXPECT_GT(SecondsUntilShown("03:10 PM", 6), 0) << "the clock goes on while the store is closed";
    Clock().currentTime = Today(20, 58);
    ASSERT_GT(SecondsUntilShown("09:00 PM", 2), 0);
    EXPECT_TRUE(Clock().dayTimeOut);
    // The store was already closed by hand. If 9 PM toggled the flag instead of clearing it, the
    // store would be stored as open here.
    EXPECT_EQ(Prefs().GetInt(TimerScript::kShopOpenKey), 0);
    // Waiting out the lock first makes sure that the next call is refused because the day is over,
    // not because the board is still locked.
    StepFor(1.1);
    Clock().OpenCloseShop(false);
    EXPECT_FALSE(Clock().isShopOpen) << "the board does nothing once the day is over";
    EXPECT_EQ(Prefs().GetInt(TimerScript::kShopOpenKey), 0);
}

TEST_F(DayClockTest, TheBoardWaitsOutItsLockButTheDaysEndDoesNot) {
    StartDay();
    OpenStore();
    // No time passes between opening and this call, so the lock set by opening is still on.
    Clock().OpenCloseShop(false);
    EXPECT_TRUE(Clock().isShopOpen) << "a second tap within the second is ignored";
    StepFor(1.1);
    ASSERT_GT(SecondsUntilShown("09:01 AM", 10), 0);
    Clock().currentTime = Today(20, 59);
    // A box picked up just before 9 PM sets the same lock; the store still closes.
    Clock().cooltime = true;
    // The hands carry a lock of their own, which is set too when the scene has a GrabItem.
    if (auto* hands = shopfloor::GrabItem::instance.Get()) hands->cooltime = true;
    ASSERT_GT(SecondsUntilShown("09:00 PM", 1), 0);
    EXPECT_FALSE(Clock().isShopOpen);
    EXPECT_EQ(Prefs().GetInt(TimerScript::kShopOpenKey), 0);
}

TEST_F(DayClockTest, ARestartWithTheStoreOpenResumesTheClockWhereItWas) {
    StartDay();
    OpenStore();
    ASSERT_GT(SecondsUntilShown("09:01 AM", 10), 0);
    // One tick after 14:36 gives 02:37 PM, the time the restarted scene has to show.
    Clock().currentTime = Today(14, 36);
    ASSERT_GT(SecondsUntilShown("02:37 PM", 1), 0);
    Close();  // the app quits with the store open
    EXPECT_NE(Prefs().GetString(TimerScript::kSavedTimeKey), "");
    StartGameScene();  // about 4 s into the scene: the clock came back at 1 s, its sky pass runs to 7 s
    EXPECT_EQ(ClockShown(), "02:37 PM");
    EXPECT_TRUE(Clock().isShopOpen);
    // About 3 s of the sky pass are left at this point, so the next minute must come within 4 s.
    EXPECT_GT(SecondsUntilShown("02:38 PM", 4), 0);

    // Quitting with the store closed stores nothing new: the next opening starts from the time
    // stored while it was open.
    StepFor(1.1);
    Clock().OpenCloseShop(false);
    // The clock runs on while the store is closed, so by now it is several minutes past the stored
    // 02:37 PM. A save on quitting would therefore change the stored text.
    StepFor(3);
    const std::string stored = Prefs().GetString(TimerScript::kSavedTimeKey);
    Close();
    EXPECT_EQ(Prefs().GetString(TimerScript::kSavedTimeKey), stored);
    StartGameScene();
    StepFor(1.2);
    OpenStore();
    StepFor(0.1);
    EXPECT_EQ(ClockShown(), "02:37 PM");
}

TEST_F(DayClockTest, AnUnreadableSavedTimeStartsTheDayAt9) {
    SeedReturningPlayer(100);
    Prefs().SetInt(TimerScript::kShopOpenKey, 1);
    Prefs().SetString(TimerScript::kSavedTimeKey, "half past two");
    // The capture starts before the scene does, since the warning is logged while the saved time
    // is being read.
    LogCapture log;
    StartGameScene();
    StepFor(1.2);
    EXPECT_EQ(ClockShown(), "09:00 AM");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "half past two"));
}

TEST_F(DayClockTest, TheTutorialsDayNeverEnds) {
    StartDay();
    OpenStore();
    shopfloor::LevelManager::Instance->isTutorail = true;
    ASSERT_GT(SecondsUntilShown("09:01 AM", 10), 0);
    Clock().currentTime = Today(20, 58);
    StepFor(5);
    EXPECT_EQ(ClockShown(), "09:00 PM");
    EXPECT_FALSE(Clock().dayTimeOut);
    EXPECT_FALSE(Clock().dayOut);
    EXPECT_TRUE(Clock().isTimerRunning);
    EXPECT_EQ(Prefs().GetInt(TimerScript::kShopOpenKey), 1);
    EXPECT_FALSE(Prefs().HasKey(TimerScript::kDayTimeOutKey));
    // It holds at 9:00 PM however long the lessons take: no run past midnight into a new morning.
    StepFor(450);
    EXPECT_EQ(ClockShown(), "09:00 PM");
    EXPECT_EQ(Clock().currentTime.Hour(), 21);
    EXPECT_EQ(Clock().currentTime.Minute(), 0);
    // A tutorial finished after 9 PM leads into the day's normal end.
    shopfloor::LevelManager::Instance->isTutorail = false;
    StepFor(1);
    EXPECT_TRUE(Clock().dayTimeOut);
    EXPECT_EQ(Prefs().GetInt(TimerScript::kShopOpenKey), 0);
    EXPECT_EQ(ClockShown(), "09:00 PM");
}

// At 0.02 s a frame, half a second is 25 frames that add up a hair either side of it: minutes
// that waited for whole frames fell behind by one frame in every 25.
TEST_F(DayClockTest, TheDayLastsSixMinutesWhateverTheFrameTime) {
    options.frameTime = 0.02f;
    StartDay();
    OpenStore();
    ASSERT_GT(SecondsUntilShown("09:01 AM", 10), 0);
    StepFor(359.1);  // 718 minutes more at half a second each
    EXPECT_EQ(ClockShown(), "08:59 PM");
    StepFor(0.5);
    EXPECT_EQ(ClockShown(), "09:00 PM");
    EXPECT_TRUE(Clock().dayTimeOut);
}

TEST_F(DayClockTest, ANewDayStartsWithEveryDayFigureCleared) {
    StartDay();
    for (const char* key : TimerScript::kDayReportKeys) Prefs().SetFloat(key, 12.5f);
    Prefs().SetInt("totalCustomersEntertained", 7);
    Clock().StartDay();
    for (const char* key : TimerScript::kDayReportKeys) EXPECT_FALSE(Prefs().HasKey(key)) << key;
    EXPECT_EQ(std::size(TimerScript::kDayReportKeys), 5u);
    for (const char* key : {"totalCustomersEntertained", "oneDayIncome", "supplyCost", "othercost", "totalProfitOneDay"})
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
}

TEST_F(DayClockTest, TheEndDayControlStaysAwayOnceTheReportIsOpen) {
    StartDay();
    OpenStore();
    ASSERT_GT(SecondsUntilShown("09:01 AM", 10), 0);
    Clock().currentTime = Today(20, 59);
    ASSERT_TRUE(StepUntil([&] { return Shown("EndDayBtn"); }, 5));
    ASSERT_TRUE(Press("EndDayBtn"));
    StepFor(0.1);
    ASSERT_TRUE(Shown("DayEndPanel"));
    Clock().UpdateEndDayControls(true);  // what a street customer going home tells the clock
    EXPECT_FALSE(Shown("EndDayBtn")) << "the control came back behind the report";
    ASSERT_TRUE(Press("DayEndContinueBtn"));
    EXPECT_FALSE(Shown("EndDayBtn"));
}

TEST_F(DayClockTest, TheNextDayComesOnceHoweverOftenItIsAskedFor) {
    StartDay();
    Prefs().SetInt("oneDayIncome", 30);
    OpenStore();
    ASSERT_GT(SecondsUntilShown("09:01 AM", 10), 0);
    Clock().currentTime = Today(20, 59);
    ASSERT_GT(SecondsUntilShown("09:00 PM", 1), 0);
    ASSERT_TRUE(Shown("EndDayBtn"));
    LogCapture log;
    ASSERT_TRUE(Press("EndDayBtn"));
    EXPECT_FALSE(Shown("EndDayBtn"));
    ASSERT_TRUE(Shown("DayEndPanel")) << "the day-end report comes first";
    EXPECT_EQ(TextOf("DayCountTxt"), "1");
    ASSERT_TRUE(Press("DayEndContinueBtn"));
    EXPECT_EQ(TextOf("DayCountTxt"), "2");
    EXPECT_EQ(Prefs().GetInt(TimerScript::kDayCountKey), 1);
    EXPECT_TRUE(log.Contains("[analytics] user_start_day1"));
    EXPECT_TRUE(log.Contains("[analytics] user_end_day1"));
    EXPECT_FALSE(Prefs().HasKey(TimerScript::kDayTimeOutKey));
    EXPECT_FALSE(Prefs().HasKey("oneDayIncome"));
    EXPECT_EQ(ClockShown(), "09:00 AM");
    EXPECT_FALSE(Shown("EndDayBtn"));
    Clock().DayEnd();  // a second continue finds no day to end
    EXPECT_EQ(Prefs().GetInt(TimerScript::kDayCountKey), 1);
    EXPECT_EQ(TextOf("DayCountTxt"), "2");

    // The new day runs from 9:00 AM again once the store opens; the sky caught up on the first
    // day, so its first minute takes half a second, as every other.
    StepFor(1.1);
    OpenStore();
    EXPECT_NEAR(SecondsUntilShown("09:01 AM", 10), TimerScript::kMinuteSeconds, 0.05);
}

TEST(DayClockFormats, TwelveHourTextTicksAndTheEveningLight) {
    const DateTime midnight = *DateTime::Make(2025, 3, 7, 0, 0);
    struct Case {
        int hour, minute;
        const char* text;
        const char* designator;
    };
    // The cases cover both twelves: hour 0 reads 12 AM and hour 12 reads 12 PM, while 13:01 wraps
    // to a zero-padded 01:01.
    for (const Case& c : {Case{0, 0, "12:00", "AM"}, Case{9, 5, "09:05", "AM"}, Case{12, 30, "12:30", "PM"},
                          Case{13, 1, "01:01", "PM"}, Case{21, 0, "09:00", "PM"}}) {
        const DateTime t = midnight.AddHours(c.hour).AddMinutes(c.minute);
        EXPECT_EQ(TimerScript::ClockText(t), c.text);
        EXPECT_EQ(TimerScript::Designator(t), c.designator);
    }
    const DateTime t = midnight.AddHours(14).AddMinutes(37);
    EXPECT_EQ(TimerScript::TicksText(t), std::to_string(t.Serial() * 10'000'000));
    EXPECT_EQ(TimerScript::FromTicksText(TimerScript::TicksText(t)), t);
    // The whole text has to be a number: "12a" is refused although it starts with digits, and so
    // are a minus sign and an empty text.
    for (const char* bad : {"", "abc", "12a", "-5"}) EXPECT_FALSE(TimerScript::FromTicksText(bad)) << bad;
    EXPECT_FLOAT_EQ(TimerScript::MinutesIntoDay(midnight.AddHours(8)), 0);
    // Minutes count from 9 AM: 14:37 is 877 minutes after midnight, less 540 gives 337. Times
    // outside the day are clamped, so 8:00 gives 0 and 23:00 gives 720 instead of 840.
    EXPECT_FLOAT_EQ(TimerScript::MinutesIntoDay(t), 337);
    EXPECT_FLOAT_EQ(TimerScript::MinutesIntoDay(midnight.AddHours(23)), 720);
    EXPECT_FLOAT_EQ(TimerScript::AmbientValue(0.5f), 0.8f);
    // The light falls by 0.15 between 0.5 and 0.75 but by just 0.10 over the last quarter, with
    // 0.875 halfway down that gentler slope.
    EXPECT_FLOAT_EQ(TimerScript::AmbientValue(0.75f), 0.65f);
    EXPECT_NEAR(TimerScript::AmbientValue(0.875f), 0.6f, 1e-5);
    EXPECT_NEAR(TimerScript::AmbientValue(1.0f), 0.55f, 1e-5);
}

}  // namespace
}  // namespace daytest

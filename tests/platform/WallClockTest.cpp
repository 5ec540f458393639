/*
 * Checks calendar moments on their own first, then the clock that hands them out. Expected values
 * come from dates worked by hand, from the C library and from random rounds with a fixed seed, so
 * a failure can be repeated. The helper At builds the moments that both halves compare. The clock
 * is static state shared by the whole process, so tests that set or advance it use a fixture that
 * returns it to the device's time afterwards.
 */
#include "platform/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <random>
#include <string>

#include "platform/DateTime.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// A refused date is recorded as a non-fatal failure and replaced by a default DateTime, so the
// calling test carries on and no empty optional is unwrapped.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    auto t = DateTime::Make(y, mo, d, h, mi, s);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
    return t.value_or(DateTime{});
}

// The C library's own count of seconds for a UTC calendar moment, as an independent oracle.
int64_t LibcSeconds(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so March 2025 goes in as 125 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as UTC. mktime would apply the device's time zone and make the
    // result depend on where the test runs.
    return static_cast<int64_t>(timegm(&tm));
}

// ---- DateTime ----

TEST(DateTimeTest, MakeAcceptsRealDatesOnly) {
    struct Case {
        int y, mo, d, h, mi, s;
        bool valid;
    };
    // The leap-year rows cover each branch of the rule: 2024 divides by 4, 1900 by 100 but not by
    // 400, and 2000 by 400. Second 60 is refused, so leap seconds cannot be represented, and years
    // run from 1 to 9999.
    const Case cases[] = {
        {2024, 2, 29, 0, 0, 0, true},  {2023, 2, 29, 0, 0, 0, false}, {1900, 2, 29, 0, 0, 0, false},
        {2000, 2, 29, 0, 0, 0, true},  {2025, 4, 31, 0, 0, 0, false}, {2025, 12, 31, 23, 59, 59, true},
        {2025, 0, 1, 0, 0, 0, false},  {2025, 13, 1, 0, 0, 0, false}, {2025, 1, 0, 0, 0, 0, false},
        {2025, 1, 32, 0, 0, 0, false}, {2025, 1, 1, 24, 0, 0, false}, {2025, 1, 1, 0, 60, 0, false},
        {2025, 1, 1, 0, 0, 60, false}, {2025, 1, 1, -1, 0, 0, false}, {0, 1, 1, 0, 0, 0, false},
        {10000, 1, 1, 0, 0, 0, false}, {1, 1, 1, 0, 0, 0, true},      {9999, 12, 31, 23, 59, 59, true},
    };
    for (const Case& c : cases) {
        auto t = DateTime::Make(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.has_value(), c.valid)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
        // The parts are read back only from an accepted value, because an empty optional must not
        // be dereferenced.
        if (t) {
            EXPECT_EQ(t->Year(), c.y);
            EXPECT_EQ(t->Month(), c.mo);
            EXPECT_EQ(t->Day(), c.d);
            EXPECT_EQ(t->Hour(), c.h);
            EXPECT_EQ(t->Minute(), c.mi);
            EXPECT_EQ(t->Second(), c.s);
        }
    }
}

TEST(DateTimeTest, SecondsAndWeekdaysAgreeWithTheCLibrary) {
    std::mt19937 rng(1234);
    // time_t counts from this same moment, so SecondsSince(epoch) can be compared with the C
    // library's number without any shift.
    const DateTime epoch = At(1970, 1, 1);
    for (int i = 0; i < 2000; ++i) {
        int y = std::uniform_int_distribution(1970, 2199)(rng);
        int mo = std::uniform_int_distribution(1, 12)(rng);
        // The day is drawn last because its upper bound depends on the year and month. A day past
        // the month's end would make At report a failure.
        int d = std::uniform_int_distribution(1, DateTime::DaysInMonth(y, mo))(rng);
        int h = std::uniform_int_distribution(0, 23)(rng), mi = std::uniform_int_distribution(0, 59)(rng);
        int s = std::uniform_int_distribution(0, 59)(rng);
        DateTime t = At(y, mo, d, h, mi, s);
        const int64_t libc = LibcSeconds(y, mo, d, h, mi, s);
        // ASSERT ends the test at the first mismatch instead of repeating one error for up to 2000
        // rounds.
        ASSERT_EQ(t.SecondsSince(epoch), libc) << t.ToString();
        ASSERT_EQ(DateTime::FromSerial(t.Serial()), t);
        std::time_t tt = static_cast<std::time_t>(libc);
        std::tm out{};
        gmtime_r(&tt, &out);
        ASSERT_EQ(t.DayOfWeek(), out.tm_wday) << t.ToString();
        // tm_yday counts from 0 and DayOfYear from 1, so 1 January is 0 in one and 1 in the other.
        ASSERT_EQ(t.DayOfYear(), out.tm_yday + 1) << t.ToString();
    }
}

TEST(DateTimeTest, AddingRollsOverDaysMonthsAndYears) {
    struct Case {
        DateTime from;
        int64_t seconds;
        DateTime to;
    };
    // The 30-day row crosses a whole month: 28 days from 31 January 2025 reach 28 February, and
    // the remaining two reach 2 March.
    const Case cases[] = {
        {At(2024, 12, 31, 23, 59, 59), 1, At(2025, 1, 1)},
        {At(2025, 1, 1), -1, At(2024, 12, 31, 23, 59, 59)},
        {At(2024, 2, 28, 12), 86400, At(2024, 2, 29, 12)},
        {At(2023, 2, 28, 12), 86400, At(2023, 3, 1, 12)},
        {At(2024, 3, 1), -86400, At(2024, 2, 29)},
        {At(2100, 2, 28), 86400, At(2100, 3, 1)},  // not a leap year
        {At(2025, 1, 31, 10), 30 * 86400, At(2025, 3, 2, 10)},
        {At(2025, 6, 30, 23, 30), 3600, At(2025, 7, 1, 0, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.AddSeconds(c.seconds), c.to) << c.from.ToString();
        // The difference must undo the addition exactly, including its sign.
        EXPECT_EQ(c.to.SecondsSince(c.from), c.seconds);
    }
    // The span holds 29 February 2024, hence 366 days; the next one holds no leap day.
    EXPECT_EQ(At(2025, 1, 1).SecondsSince(At(2024, 1, 1)), 366 * 86400);
    EXPECT_EQ(At(2026, 1, 1).SecondsSince(At(2025, 1, 1)), 365 * 86400);
    EXPECT_EQ(At(2025, 3, 10, 9).AddDays(1), At(2025, 3, 11, 9));
    EXPECT_EQ(At(2025, 3, 10, 9).AddHours(-10), At(2025, 3, 9, 23));
    EXPECT_EQ(At(2025, 3, 10, 9).AddMinutes(90), At(2025, 3, 10, 10, 30));
}

TEST(DateTimeTest, AddingStopsAtTheEndsOfTheRange) {
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    // This many days times 86400 does not fit in 64 bits, so the result has to be clamped without
    // relying on that product.
    EXPECT_EQ(At(2025, 1, 1).AddDays(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(At(2025, 1, 1).AddDays(std::numeric_limits<int64_t>::min()), DateTime::MinValue());
    // Here the count itself fits, so it is the sum with the starting moment that must not wrap
    // round.
    EXPECT_EQ(At(2025, 1, 1).AddSeconds(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromSerial(-5), DateTime::MinValue());
}

TEST(DateTimeTest, DatesAndCalendarDays) {
    const DateTime lateEvening = At(2025, 2, 28, 23, 59, 59);
    const DateTime earlyMorning = At(2025, 3, 1, 0, 0, 1);
    EXPECT_EQ(earlyMorning.DaysSince(lateEvening), 1);  // two seconds apart, different days
    // DaysSince compares dates and ignores the time of day, so swapping the operands only flips
    // the sign.
    EXPECT_EQ(lateEvening.DaysSince(earlyMorning), -1);
    EXPECT_FALSE(lateEvening.SameDay(earlyMorning));
    EXPECT_TRUE(lateEvening.SameDay(At(2025, 2, 28, 0, 0, 0)));
    EXPECT_EQ(lateEvening.Date(), At(2025, 2, 28));
    EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(At(2025, 12, 31).DayOfYear(), 365);
    // In these three pairs the earlier moment has the larger minor part, such as day 2 in January
    // against day 1 in February. Comparing the day before the month, or the hour before the date,
    // would fail.
    EXPECT_LT(lateEvening, earlyMorning);
    EXPECT_LT(At(2025, 1, 2), At(2025, 2, 1));
    EXPECT_LT(At(2024, 12, 31, 23), At(2025, 1, 1));
}

TEST(DateTimeTest, TextRoundTripsInTheInvariantForm) {
    EXPECT_EQ(At(2025, 3, 7, 14, 5, 9).ToString(), "03/07/2025 14:05:09");
    EXPECT_EQ(At(1, 1, 1).ToString(), "01/01/0001 00:00:00");
    std::mt19937 rng(99);
    for (int i = 0; i < 500; ++i) {
        // Both bounds are inclusive, so serials are drawn from the whole range. The text carries
        // whole seconds, so a serial holding anything finer would not survive the round trip.
        DateTime t = DateTime::FromSerial(
            std::uniform_int_distribution<int64_t>(0, DateTime::MaxValue().Serial())(rng));
        auto back = DateTime::Parse(t.ToString());
        ASSERT_TRUE(back.has_value()) << t.ToString();
        ASSERT_EQ(*back, t);
    }
}

TEST(DateTimeTest, ParseReadsTheTwelveHourFormOfOlderSaves) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // With a marker, 12 AM becomes hour 0, 12 PM stays 12 and other PM hours gain 12, so 2 PM is
    // 14. Without one the hour is taken as it stands. Outer blanks and the marker's case do not
    // matter.
    const Case cases[] = {
        {"3/7/2025 2:05:09 PM", At(2025, 3, 7, 14, 5, 9)},
        {"12/25/2024 12:00:00 AM", At(2024, 12, 25, 0, 0, 0)},
        {"12/25/2024 12:30:00 PM", At(2024, 12, 25, 12, 30, 0)},
        {"1/1/2025 11:59:59 pm", At(2025, 1, 1, 23, 59, 59)},
        {"  01/02/2025 03:04:05  ", At(2025, 1, 2, 3, 4, 5)},
        {"1/2/2025 3:04:05", At(2025, 1, 2, 3, 4, 5)},
    };
    for (const Case& c : cases) {
        auto t = DateTime::Parse(c.text);
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.expected) << c.text;
    }
}

TEST(DateTimeTest, ParseRefusesBadTextWithoutCrashing) {
    // With AM or PM the hour must lie between 1 and 12, so 0 and 13 are refused. The entry with an
    // embedded null passes its length of 20, since a plain literal would end at the null. The
    // twenty-digit month exceeds 64 bits and must be refused, not wrapped.
    const std::string bad[] = {
        "",
        " ",
        "garbage",
        "13/01/2025 00:00:00",
        "02/30/2024 10:00:00",
        "02/29/2023 00:00:00",
        "01/01/2025",
        "01/01/2025 24:00:00",
        "01/01/2025 10:60:00",
        "01/01/2025 10:00",
        "01/01/2025 10:00:00 XM",
        "01/01/2025 13:00:00 PM",
        "01/01/2025 00:00:00 AM",
        "1/1/25 10:00:00",
        "01/01/2025 10:00:00 extra",
        "-1/01/2025 10:00:00",
        "01/01/2025  10:00:00",
        "01-01-2025 10:00:00",
        "2025-01-01T10:00:00",
        "001/01/2025 10:00:00",
        "01/01/99999 10:00:00",
        "01/01/0000 10:00:00",
        std::string("01/01/2025\0 10:00:00", 20),
        "99999999999999999999/01/2025 10:00:00",
        "01/01/2025 10:00:00 P",
        "01/01/2025 10:00:0",
    };
    for (const std::string& text : bad) EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
}

// ---- WallClock ----

class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    // This also runs when an assertion ends a test early, so no fixed time or offset reaches the
    // next test.
    void TearDown() override { WallClock::UseSystemClock(); }
};

TEST_F(WallClockTest, AFixedClockStandsStillUntilAdvanced) {
    const DateTime start = At(2025, 1, 31, 23, 0, 0);
    WallClock::Set(start);
    EXPECT_TRUE(WallClock::IsFixed());
    EXPECT_EQ(WallClock::Now(), start);
    EXPECT_EQ(WallClock::Now(), start);
    WallClock::Advance(3600);
    EXPECT_EQ(WallClock::Now(), At(2025, 2, 1));
    // February 2025 has 28 days, so this lands exactly on 1 March.
    WallClock::Advance(28 * 86400.0);
    EXPECT_EQ(WallClock::Now(), At(2025, 3, 1));
    WallClock::Advance(-86400);
    EXPECT_EQ(WallClock::Now(), At(2025, 2, 28));
}

TEST_F(WallClockTest, FrameSizedStepsAddUpWithoutDrift) {
    const DateTime start = At(2025, 6, 1, 12, 0, 0);
    for (double frame : {1.0 / 30, 1.0 / 60, 0.02, 0.1}) {
        WallClock::Set(start);
        // The division may come out just under a whole number, and a bare cast would then lose a
        // frame. A step of 1/30 gives 1800 frames a minute and 18000 for the ten minutes.
        const int framesPerMinute = static_cast<int>(std::lround(60 / frame));
        for (int i = 0; i < framesPerMinute * 10; ++i) WallClock::Advance(frame);
        // Ten minutes of frames sit within a millisecond of the exact sum.
        WallClock::Advance(0.001);
        EXPECT_EQ(WallClock::Now(), start.AddMinutes(10)) << frame;
        // The net sum is now about a millisecond short of ten minutes, and the clock reads
        // 12:09:59. Partial seconds are dropped, not rounded.
        WallClock::Advance(-0.002);
        EXPECT_EQ(WallClock::Now(), start.AddMinutes(10).AddSeconds(-1)) << frame;
    }
}

TEST_F(WallClockTest, NonsenseAdvancesAreLoggedAndIgnored) {
    WallClock::Set(At(2025, 1, 1));
    LogCapture capture;
    WallClock::Advance(std::numeric_limits<double>::quiet_NaN());
    WallClock::Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(WallClock::Now(), At(2025, 1, 1));
    // A huge but finite step is clamped, not refused. The overshoot is not remembered either: if
    // it were, the next step would cancel it and bring back 1 January 2025.
    WallClock::Advance(-1e18);
    EXPECT_EQ(WallClock::Now(), DateTime::MinValue());
    WallClock::Advance(1e18);
    EXPECT_EQ(WallClock::Now(), DateTime::MaxValue());
}

TEST_F(WallClockTest, TheSystemClockReadsTheDevicesLocalTime) {
    auto localNow = [] {
        // std::time may read a coarser clock that lags a few milliseconds behind at a second's edge.
        std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm tm{};
        localtime_r(&t, &tm);
        // tm_sec can be 60 in a leap second, which Make refuses, so it is held at 59.
        return At(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  std::min(tm.tm_sec, 59));
    };
    // Starting from a fixed time shows that UseSystemClock really releases it.
    WallClock::Set(At(2000, 1, 1));
    WallClock::UseSystemClock();
    EXPECT_FALSE(WallClock::IsFixed());
    // The clock is read between two reference readings, so the check holds even if a second ticks
    // over meanwhile.
    DateTime before = localNow();
    DateTime now = WallClock::Now();
    DateTime after = localNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);

    // An advance on the device clock is kept as an offset until the clock is released.
    WallClock::Advance(2 * 86400);
    before = localNow();
    now = WallClock::Now();
    after = localNow();
    EXPECT_LE(before.AddDays(2), now);
    EXPECT_LE(now, after.AddDays(2));
    WallClock::UseSystemClock();
    // A leftover offset would put this reading two days ahead.
    EXPECT_LE(WallClock::Now(), localNow());
}

}  // namespace

#pragma once
// A local calendar date and time to the second, as the device's clock shows it: no time zone and
// no daylight-saving offset is kept, so differences are in calendar seconds (a wait that spans a
// clock change is one hour shorter or longer in real time, as the player's own clock suggests).
// Every DateTime is valid, between 01/01/0001 00:00:00 and 12/31/9999 23:59:59.
//
// Saved as text in the invariant form "MM/dd/yyyy HH:mm:ss" (for example "03/07/2025 14:05:09").
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DateTime {
public:
    // 01/01/0001 00:00:00.
    DateTime() = default;

    // Nullopt when any field is out of range (month 13, February 30, hour 24...).
    static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0);
    // Reads the invariant form; also the 12-hour form "M/d/yyyy h:mm:ss AM" that older saves
    // may hold. Anything else (empty, garbage, impossible dates) gives nullopt; the caller
    // decides what to log, since only it knows where the text came from.
    static std::optional<DateTime> Parse(std::string_view text);
    // Seconds since 01/01/0001 00:00:00, clamped to the valid range.
    static DateTime FromSerial(int64_t seconds);
    static DateTime MinValue() { return {}; }
    static DateTime MaxValue();

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    int Hour() const { return hour_; }
    int Minute() const { return minute_; }
    int Second() const { return second_; }
    // 1 for January 1st, up to 366.
    int DayOfYear() const;
    // 0 for Sunday up to 6 for Saturday.
    int DayOfWeek() const;
    // The same day at 00:00:00.
    DateTime Date() const;
    bool SameDay(const DateTime& other) const { return Date() == other.Date(); }

    int64_t Serial() const;
    // Results beyond the valid range stop at its ends.
    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddMinutes(int64_t minutes) const;
    DateTime AddHours(int64_t hours) const;
    DateTime AddDays(int64_t days) const;
    // This moment minus the earlier one, in seconds (negative when earlier is later).
    int64_t SecondsSince(const DateTime& earlier) const { return Serial() - earlier.Serial(); }
    // Calendar days from the earlier date to this one, times of day ignored.
    int64_t DaysSince(const DateTime& earlier) const;

    std::string ToString() const;

    // Field order makes the default comparison chronological.
    auto operator<=>(const DateTime&) const = default;
    bool operator==(const DateTime&) const = default;

private:
    DateTime(int year, int month, int day, int hour, int minute, int second)
        : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {}

    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
};

}  // namespace platform

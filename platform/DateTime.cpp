/*
 * Does calendar arithmetic by turning dates into day numbers and back. Serial combines the day
 * number with the time of day into seconds since 01/01/0001, the Add methods work on that number
 * with saturating arithmetic, and FromSerial clamps the result and splits it into fields again.
 * Text enters through Parse, which checks only the shape and leaves the field ranges to Make.
 */
#include "platform/DateTime.h"

#include <fmt/format.h>

#include <cctype>

namespace platform {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms),
// so no C library time zone or range limit gets involved.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the very end. For 01/01/1970: y = 1969, era = 4, yoe = 369, doy = 306, doe =
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates toward zero; subtracting 399 first makes it round down for
    // negative years, which keeps yoe in 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // (153 * mp + 2) / 5 gives the days before month mp counted from March: 0 for March, 31 for
    // April, 61 for May.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On the last day of an era, doe =
    // 146096, a plain division would give 400; here (146096 - 100 + 4 - 1) / 365 gives 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

constexpr int64_t kSecondsPerDay = 86400;
const int64_t kEpochDays = DaysFromCivil(1, 1, 1);  // 01/01/0001 relative to 1970
// Must stay below kEpochDays, which it reads: constants in one file are initialised from top to
// bottom.
const int64_t kMaxSerial = (DaysFromCivil(9999, 12, 31) - kEpochDays) * kSecondsPerDay + kSecondsPerDay - 1;

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t out;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t out;
    // An overflowing product has no zero factor, so equal signs mean the upper end and different
    // signs the lower one.
    if (__builtin_mul_overflow(a, b, &out)) return (a > 0) == (b > 0) ? INT64_MAX : INT64_MIN;
    return out;
}

// A small cursor over the text for Parse: digits, one expected character, spaces.
struct Reader {
    std::string_view s;
    size_t i = 0;
    // Reads minDigits..maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& out) {
        // Digits are consumed even when there are too few, so a failed read cannot be retried from
        // the same place; Parse gives up at once. Parse asks for at most four digits, which keeps
        // value far from overflow.
        int n = 0, value = 0;
        while (i < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        out = value;
        return n >= minDigits;
    }
    bool Char(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool Done() const { return i == s.size(); }
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second);
}

DateTime DateTime::MaxValue() {
    return DateTime(9999, 12, 31, 23, 59, 59);
}

DateTime DateTime::FromSerial(int64_t seconds) {
    // Both ends are cut off before any conversion, so the day number handed to CivilFromDays stays
    // within years 1 to 9999.
    if (seconds <= 0) return {};
    if (seconds >= kMaxSerial) return MaxValue();
    const int64_t days = seconds / kSecondsPerDay;
    const auto secondOfDay = static_cast<int>(seconds % kSecondsPerDay);
    const Civil c = CivilFromDays(days + kEpochDays);
    return DateTime(c.year, c.month, c.day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
}

int64_t DateTime::Serial() const {
    return (DaysFromCivil(year_, month_, day_) - kEpochDays) * kSecondsPerDay + hour_ * 3600 + minute_ * 60 +
           second_;
}

int DateTime::DayOfYear() const {
    return static_cast<int>(DaysFromCivil(year_, month_, day_) - DaysFromCivil(year_, 1, 1)) + 1;
}

int DateTime::DayOfWeek() const {
    // 01/01/1970 was a Thursday.
    const int64_t days = DaysFromCivil(year_, month_, day_);
    // The remainder is negative before 1970, hence the + 7. For 12/31/1969, days = -1 and (-1 + 7
    // + 4) % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(year_, month_, day_, 0, 0, 0);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
    return FromSerial(SaturatingAdd(Serial(), seconds));
}

DateTime DateTime::AddMinutes(int64_t minutes) const {
    return AddSeconds(SaturatingMul(minutes, 60));
}

DateTime DateTime::AddHours(int64_t hours) const {
    return AddSeconds(SaturatingMul(hours, 3600));
}

DateTime DateTime::AddDays(int64_t days) const {
    return AddSeconds(SaturatingMul(days, kSecondsPerDay));
}

int64_t DateTime::DaysSince(const DateTime& earlier) const {
    return DaysFromCivil(year_, month_, day_) - DaysFromCivil(earlier.year_, earlier.month_, earlier.day_);
}

std::string DateTime::ToString() const {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", month_, day_, year_, hour_, minute_, second_);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    Reader r{Trim(text)};
    int month, day, year, hour, minute, second;
    // The chain stops at the first mismatch, so the fields are used only once each of them has
    // been written.
    if (!r.Number(1, 2, month) || !r.Char('/') || !r.Number(1, 2, day) || !r.Char('/') ||
        !r.Number(4, 4, year) || !r.Char(' ') || !r.Number(1, 2, hour) || !r.Char(':') ||
        !r.Number(2, 2, minute) || !r.Char(':') || !r.Number(2, 2, second))
        return std::nullopt;
    if (!r.Done()) {
        // The 12-hour form: 12 AM is midnight, 12 PM noon.
        if (!r.Char(' ')) return std::nullopt;
        std::string_view marker = r.s.substr(r.i);
        bool pm = EqualsNoCase(marker, "PM");
        if (!pm && !EqualsNoCase(marker, "AM")) return std::nullopt;
        // Checked before the conversion below, which would otherwise turn an hour such as 15 with
        // "AM" into a valid-looking 3.
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 % 12 is 0, so 12 AM gives 0 and 12 PM gives 12, while 3 PM gives 15.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return Make(year, month, day, hour, minute, second);
}

}  // namespace platform

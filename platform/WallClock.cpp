#include "platform/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/Log.h"

namespace platform {

namespace {

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    // The fixed moment: whole seconds since 01/01/0001 and the fraction advanced so far, kept
    // apart so thousands of frame-sized steps add up to whole seconds without rounding drift.
    int64_t fixedSerial = 0;
    double fixedFraction = 0;
    double offset = 0;  // seconds added to the device clock
};

ClockState& State() {
    static ClockState state;
    return state;
}

struct Reading {
    int64_t whole = 0;    // seconds since 01/01/0001
    double fraction = 0;  // of the current second, in [0, 1)
};

// The device's local time. Whole seconds and the fraction stay apart: added together in one
// double (about 6e10 seconds today) a fraction just under 1 would round up into the next second.
Reading SystemReading() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    const double fraction = duration<double>(now - system_clock::from_time_t(whole)).count();
    std::tm local{};
    if (!localtime_r(&whole, &local)) {
        Log::Error("The device clock could not be read as local time");
        return {};
    }
    auto moment = DateTime::Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                 local.tm_min, std::min(local.tm_sec, 59));  // a leap second reads as :59
    if (!moment) {
        Log::Error("The device clock reads an impossible date");
        return {};
    }
    return {moment->Serial(), fraction > 0 && fraction < 1 ? fraction : 0};
}

// The moment whole + extra seconds, to the second below.
DateTime Combine(int64_t whole, double extra) {
    const auto max = static_cast<double>(DateTime::MaxValue().Serial());
    const double carried = std::floor(std::clamp(extra, -max, max));
    return DateTime::FromSerial(whole + static_cast<int64_t>(carried));
}

}  // namespace

DateTime WallClock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fixed) return DateTime::FromSerial(s.fixedSerial);
    const Reading r = SystemReading();
    return Combine(r.whole, r.fraction + s.offset);
}

DateTime WallClock::SystemNow() {
    return DateTime::FromSerial(SystemReading().whole);
}

void WallClock::Set(const DateTime& moment) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.fixedSerial = moment.Serial();
    s.fixedFraction = 0;
}

void WallClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("Wall clock not advanced by {} seconds", seconds);
        return;
    }
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    const auto max = static_cast<double>(DateTime::MaxValue().Serial());
    if (s.fixed) {
        const double total = std::clamp(s.fixedFraction + seconds, -max, max);
        const double whole = std::floor(total);
        s.fixedSerial = std::clamp<int64_t>(s.fixedSerial + static_cast<int64_t>(whole), 0,
                                            DateTime::MaxValue().Serial());
        s.fixedFraction = total - whole;
    } else {
        s.offset = std::clamp(s.offset + seconds, -max, max);
    }
}

void WallClock::UseSystemClock() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
    s.offset = 0;
}

bool WallClock::IsFixed() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.fixed;
}

}  // namespace platform

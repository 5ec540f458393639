#pragma once
// The device's local date and time ("now"), for the waits that run on the calendar rather than on
// game time: daily rewards, the spin wheel, delivery countdowns across a restart.
//
// By default Now() reads the system clock in the device's local time zone, daylight saving
// included, the way the player's own clock shows it. Tests and the headless runner Set() a fixed
// moment and Advance() it by hand, so calendar waits are deterministic; UseSystemClock() returns
// to the device clock. The setting is process-wide and safe to read from any thread.
#include "platform/DateTime.h"

namespace platform {

class WallClock {
public:
    static DateTime Now();
    // Freezes the clock at the given moment until it is advanced or released.
    static void Set(const DateTime& moment);
    // Moves the clock on (or back, for a negative amount). Fractions of a second add up across
    // calls, so a runner can advance by each frame's time. On the system clock the amount is kept
    // as an offset to the device time, which lets a debug build skip ahead a day.
    static void Advance(double seconds);
    // Back to the device clock, without any offset.
    static void UseSystemClock();
    static bool IsFixed();
    // The device's local time, whatever the setting.
    static DateTime SystemNow();
};

}  // namespace platform

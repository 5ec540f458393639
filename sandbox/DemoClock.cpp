/*
 * Shows the start time at once, then a routine adds a minute per wait and refreshes the label.
 */
#include "sandbox/DemoClock.h"

#include <fmt/format.h>

#include "platform/Log.h"

namespace sandbox {

using namespace platform;

std::string DemoClock::Format(int minutesOfDay) {
    // 780 gives h 13 and "1:00 PM"; 1440 wraps to h 0, which is shown as "12:00 AM".
    int h = (minutesOfDay / 60) % 24, m = minutesOfDay % 60;
    int h12 = h % 12 == 0 ? 12 : h % 12;
    return fmt::format("{}:{:02} {}", h12, m, h < 12 ? "AM" : "PM");
}

void DemoClock::Start() {
    if (label) label->text = Format(minutes);
    StartRoutine(Tick());
}

Routine DemoClock::Tick() {
    for (;;) {
        co_await WaitSeconds(secondsPerMinute);
        ++minutes;
        if (label) label->text = Format(minutes);
        if (minutes % 60 == 0) Log::Info("The shop clock strikes {}", Format(minutes));
    }
}

}  // namespace sandbox

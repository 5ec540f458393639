/*
 * Counts a sale down frame by frame and writes the time left to a label until it reaches zero and
 * the sale ends.
 */
#include "day/SalesTimer.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/Time.h"

namespace day {

void SalesTimer::Start() {
    timeRemaining = saleDuration;
}

void SalesTimer::Update() {
    if (!saleActive) return;
    timeRemaining -= platform::Time::DeltaTime();
    if (timeRemaining <= 0) {
        timeRemaining = 0;
        saleActive = false;
        if (timerText) timerText->text = kEnded;
        return;
    }
    // 3725.8 seconds floor to 3725, shown as 01:02:05.
    const int total = static_cast<int>(std::floor(timeRemaining));
    if (timerText) timerText->text = fmt::format("{:02}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

}  // namespace day

/*
 * Runs a countdown that restarts on each enabling and stops itself at zero, driving a label and a
 * message box.
 */
#include "day/Timer.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/Time.h"

namespace day {

void Timer::OnEnable() {
    timeRemaining = kDuration;
    running_ = true;
    // The first enabling only sets once, so the message waits for the second.
    if (once && messageBox) messageBox->SetActive(true);
    once = true;
}

void Timer::Update() {
    if (!running_) return;
    timeRemaining -= platform::Time::DeltaTime();
    if (timeRemaining < kMessageUntil && messageBox) messageBox->SetActive(false);
    if (timeRemaining <= 0) {
        if (timerText) timerText->text = "00:00";
        timeRemaining = kDuration;
        running_ = false;
        return;
    }
    // 89.5 seconds left show as 01:29.
    const int minutes = static_cast<int>(std::floor(timeRemaining / 60));
    const int seconds = static_cast<int>(std::floor(std::fmod(timeRemaining, 60.0f)));
    if (timerText) timerText->text = fmt::format("{:02}:{:02}", minutes, seconds);
}

}  // namespace day

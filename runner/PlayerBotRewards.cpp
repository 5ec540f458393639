#include "runner/PlayerBot.h"

// The bot and the daily rewards: when the world says the calendar's day is claimable it opens
// the calendar from the heads-up display, taps that day and closes the window, as a player would
// on seeing the button; a day the game would not pay (no cashier free to come, say) is left for
// the next game day, so the bot does not tap it over and over. When the wheel may spin it spins
// it once, watches it stop and closes it, declining the double.
#include <string>

#include "platform/Log.h"

namespace runner {

bool PlayerBot::ClaimDailyReward() {
    const Json calendar = Field(Section("rewards"), "calendar");
    if (!Flag(calendar, "claimable") || AtCounter() || !CanPress("DailyRewardBtn")) return false;
    const Json today = WorldField("day");
    const int day = today.is_number_integer() ? today.get<int>() : 0;
    if (day == rewardRefusedDay_) return false;
    const std::string button = "DayReward" + std::to_string(Number(calendar, "day", 1));
    if (!Press("DailyRewardBtn", 0.3)) return true;
    if (CanPress(button)) {
        platform::Log::Info("player bot: claims the daily reward of {}", button);
        Press(button, 0.5);
    }
    if (Flag(Field(Section("rewards"), "calendar"), "claimable")) rewardRefusedDay_ = day;
    Press("CloseDailyReward", 0.3);
    return true;
}

bool PlayerBot::SpinWheel() {
    const Json wheel = Field(Section("rewards"), "wheel");
    if (!Flag(wheel, "available") || Flag(wheel, "spinning") || AtCounter() || !CanPress("SpinWheelBtn"))
        return false;
    if (!Press("SpinWheelBtn", 0.3)) return true;
    if (CanPress("SpinBtn")) {
        platform::Log::Info("player bot: spins the wheel");
        Press("SpinBtn", 3.5);
    }
    Press("CloseSpinWheel", 0.3);
    return true;
}

}  // namespace runner

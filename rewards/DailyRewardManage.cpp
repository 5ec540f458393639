/*
 * Copies the calendar model onto the panel's widgets each frame and passes a press on to the
 * model. Every widget may be missing, and without a calendar the panel stays as it was.
 */
#include "rewards/DailyRewardManage.h"

#include <fmt/format.h>

#include "core/PublishedPart.h"
#include "platform/UiFactory.h"
#include "rewards/DailyRewardCalendar.h"

namespace rewards {

using platform::UiFactory;

void DailyRewardManage::AvailDailyReward() {
    auto* calendar = core::Reach(DailyRewardCalendar::Instance, "reward calendar");
    std::string message;
    if (!calendar || !calendar->Claim(&message)) return;
    // The message and the coin image appear only after a paid claim; a refused press changes
    // nothing here.
    UiFactory::Show(hand, false);
    if (claimText) claimText->text = message;
    UiFactory::Show(claimcoinimage, true);
}

void DailyRewardManage::Update() {
    const DailyRewardCalendar* calendar = DailyRewardCalendar::Instance.Get();
    if (!calendar) return;
    const int days = calendar->Days();
    const bool claimable = calendar->Claimable();
    const int64_t wait = calendar->SecondsToWait();
    // With days = 2, buttons 0 and 1 are marked claimed and 3 onwards locked. Button 2 is
    // pressable when claimable and marked locked while the wait runs.
    for (size_t i = 0; i < dayButtons.size(); ++i) {
        const int day = static_cast<int>(i);
        if (dayButtons[i]) dayButtons[i]->interactable = day == days && claimable;
        if (i < claimed.size()) UiFactory::Show(claimed[i], day < days);
        if (i < locked.size()) UiFactory::Show(locked[i], day > days || (day == days && !claimable));
    }
    UiFactory::Show(hand, claimable);
    // Half a day left, 43200 of 86400 seconds, fills half the image.
    if (myImage)
        myImage->SetFillAmount(static_cast<float>(wait) /
                               static_cast<float>(DailyRewardCalendar::kWaitSeconds));
    // A wait of 3725 seconds reads "1h : 2m : 5s".
    if (timer)
        timer->text =
            claimable ? "Claim now!" : fmt::format("{}h : {}m : {}s", wait / 3600, wait / 60 % 60, wait % 60);
}

}  // namespace rewards

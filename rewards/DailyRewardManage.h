#pragma once
// A panel showing the reward calendar: a button per day, the claimed and locked marks, the wait
// left and the last claim's message. It holds nothing of its own: every frame it shows what the
// calendar (rewards/DailyRewardCalendar.h) says, and a day's button asks the calendar to claim.
#include <vector>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace rewards {

class DailyRewardManage : public platform::Component {
public:
    platform::Ref<platform::GameObject> panell, hand, claimcoinimage;
    platform::Ref<platform::Image> myImage;  // the share of the wait still to run
    platform::Ref<platform::Text> timer, claimText;
    std::vector<platform::Ref<platform::Button>> dayButtons;  // day 1 to 7
    std::vector<platform::Ref<platform::GameObject>> claimed, locked;

    // Bound to the day buttons: only the claimable day's is pressable, and the calendar checks again.
    void AvailDailyReward();

    void Update() override;
};

}  // namespace rewards

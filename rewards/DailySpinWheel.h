#pragma once
// The prize wheel: one spin every 24 hours, five full turns and a random angle over 3 seconds,
// the prize under the pointer paid. A spin is recorded ("LastSpinTime", in the invariant form of
// platform::DateTime) and paid in one save the moment it starts, so quitting while the wheel
// turns neither spins again nor loses the prize; the turn only shows it. Doubling the prize and
// skipping the wait are each a rewarded video.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "rewards/RewardTable.h"

namespace rewards {

class DailySpinWheel : public platform::Component {
public:
    static platform::Ref<DailySpinWheel> Instance;

    static constexpr const char* kLastSpinKey = "LastSpinTime";
    static constexpr int kDoubleOffer = 10;
    static constexpr int kSkipOffer = 11;
    static constexpr int kSegments = static_cast<int>(RewardTable::kWheelSegments);
    static constexpr float kFullTurns = 1800;

    float spinDuration = 3;
    double timerInterval = 86400;
    std::vector<Reward> rewards;  // segment by segment
    bool isSpinning = false;
    bool isDoubleGet = true;  // no double offer is open

    platform::Ref<platform::Button> spinButton, doubleRewardButton, skipTimerButton;
    platform::Ref<platform::Text> rewardText, timerText;
    platform::Ref<platform::GameObject> spinWheel, rewardPanel, availablespinBox, againSpinBox,
        doubleRewardBox;

    // The segment under the pointer when the wheel has turned this many degrees clockwise
    // (0 to 360): each segment spans 60 degrees, and a boundary goes to the even neighbour.
    static int PrizeIndex(float finalAngle);

    bool IsSpinAvailable() const;
    void StartSpin();
    void WatchAdForDoubleReward();
    void WatchAdToSkipTimer();
    void LoseDouble();
    // The grants of the two videos; false when there is nothing to double or skip.
    bool DoubleReward();
    bool SkipTimer();

    // What the world dump's "rewards" section shows of the wheel.
    nlohmann::ordered_json State() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadLast();
    void UpdateUI();
    platform::Routine Spin(float target);
    std::optional<platform::DateTime> last_;
    int prize_ = -1;
    float angle_ = 0;
};

}  // namespace rewards

#pragma once
// Two rewarded offers that pay more the more they are watched: a cash reward that grows with each
// payment (10, 12, 16, 22, 30, ...: 10 + n(n + 1) after n payments), and a gift standing in the
// store from time to time that drops a box of goods for a watched video.
//
// The next payment follows from the count of payments alone, so a stored "rewardvalue" that
// disagrees with "rewardcount" (edited, or left over from an older build) is repaired to it, and
// no count, however large, makes a payment beyond kMaxPayment. A payment writes its keys before
// its cash, in one save: a kill during it pays either nothing or once.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace rewards {

class RewardedBox : public platform::Component {
public:
    static platform::Ref<RewardedBox> instacne;

    static constexpr int kGiftOffer = 5;
    static constexpr int kCashOffer = 7;
    static constexpr const char* kCountKey = "rewardcount";
    static constexpr const char* kValueKey = "rewardvalue";
    static constexpr int64_t kFirstPayment = 10;
    static constexpr int64_t kMaxPayment = 100000;
    // The gift's rhythm once claimed: away this long, then standing this long.
    static constexpr double kHiddenSeconds = 30;
    static constexpr double kShownSeconds = 90;

    platform::Ref<platform::Text> rewardText;           // "$ " and the next payment
    int rewardCount = 0;                                // payments made
    int rewardvalue = static_cast<int>(kFirstPayment);  // the next payment
    bool isobtained = true;                             // nothing is owed until a video is asked for
    platform::Ref<platform::GameObject> rewardBox;      // the gift in the store
    bool isrewardBoxActive = true;
    platform::Vector3 rewardboxspawnposition;  // where the dropped box appears

    // The payment after this many payments: 10 + n(n + 1), worked in 64 bits and capped.
    static int64_t PaymentAfter(int64_t payments);

    // The button's label: "$ " and the next payment.
    void ShowNext();
    void WatchVideoGet10();
    void watchVideoRewardBox();
    // The grant of the cash offer: pays once per video asked for; false when nothing was owed.
    bool GiveReward();
    // The grant of the gift: drops one box while the gift stands; false when it does not (a
    // second report for one gift) or no box could be made.
    bool RewardBox();

    // "idle" before the first claim, then "hidden" or "shown".
    std::string Cycle() const;
    // What the world dump's "rewards" section shows of the two offers.
    nlohmann::ordered_json State() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The stored count and next payment, repaired to each other.
    void ReadStored();
    void ShowGift(bool shown);
    platform::Routine AppearanceCycle();
    platform::RoutineHandle cycle_;
};

}  // namespace rewards

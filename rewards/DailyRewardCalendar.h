#pragma once
// The reward calendar's one truth: how many of the seven days are claimed in this cycle ("Days")
// and the moment the next one may be claimed (the six keys "year" ... "second"). Every panel
// that shows the calendar asks this model, and a claim checks the clock itself, so two panels,
// or two taps in one frame, pay a day once.
//
// Only a calendar never claimed before is claimable without a wait; after the seventh claim the
// cycle starts again at day 1, 24 hours later like any other day. A claim records itself (the
// next day and its moment) and pays in one save, and is undone in that save when the reward
// cannot be paid, so the day stays claimable. Stored values the game cannot hold are repaired
// and logged when read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "rewards/RewardTable.h"

namespace rewards {

class DailyRewardCalendar : public platform::Component {
public:
    static platform::Ref<DailyRewardCalendar> Instance;

    static constexpr const char* kDaysKey = "Days";
    static constexpr const char* kDateKeys[6] = {"year", "month", "day", "hour", "minute", "second"};
    static constexpr int64_t kWaitSeconds = 86400;
    static constexpr int kDays = static_cast<int>(RewardTable::kCalendarDays);
    // The store is read again once the scene's save preparation is done, as the balances are.
    static constexpr float kReadAgainSeconds = 1;

    std::vector<Reward> rewards;  // day 1 to 7

    // Days claimed in this cycle, 0 to 6: the next claim is day Days() + 1.
    int Days() const;
    // The moment the next day may be claimed; nullopt for a calendar never claimed.
    std::optional<platform::DateTime> NextClaim() const;
    bool Claimable() const;
    // Seconds until the next day may be claimed, 0 when it may be now.
    int64_t SecondsToWait() const;
    // Claims the next day now when the clock allows and its reward can be paid; the message of
    // the reward comes back in message. False (nothing changed) otherwise.
    bool Claim(std::string* message = nullptr);

    // What the world dump's "rewards" section shows of the calendar.
    nlohmann::ordered_json State() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The stored values, repaired where they are out of range.
    void Read();
    void WriteNextClaim(const platform::DateTime& moment);
    int days_ = 0;
    std::optional<platform::DateTime> next_;
};

}  // namespace rewards

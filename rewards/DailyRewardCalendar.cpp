/*
 * Holds the reward cycle twice: as integers in the settings store and as days_ and next_ in
 * memory, where the getters read it. Awake publishes the instance and fills the memory copy, and
 * Start schedules a second fill. Claim moves both copies forward before it grants the reward and
 * moves both back if the grant fails. The file also registers the "rewards" section of the world
 * dump, which gathers the state of the calendar, the wheel and the gift box.
 */
#include "rewards/DailyRewardCalendar.h"

#include <algorithm>

#include "core/SaveGuard.h"
#include "core/StoredValue.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SaveTransaction.h"
#include "platform/WallClock.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "rewards/DailySpinWheel.h"
#include "rewards/RewardedBox.h"

namespace rewards {

using platform::DateTime;
using platform::Log;
using platform::Prefs;
using platform::WallClock;

platform::Ref<DailyRewardCalendar> DailyRewardCalendar::Instance;

namespace {

// The calendar, the wheel and the gift box, each null when the scene has none.
platform::WorldState::Json RewardsSection(platform::Engine&) {
    using Json = platform::WorldState::Json;
    const auto* calendar = DailyRewardCalendar::Instance.Get();
    const auto* wheel = DailySpinWheel::Instance.Get();
    const auto* gift = RewardedBox::instacne.Get();
    if (!calendar && !wheel && !gift) return nullptr;
    return {{"calendar", calendar ? calendar->State() : Json()},
            {"wheel", wheel ? wheel->State() : Json()},
            {"giftBox", gift ? gift->State() : Json()}};
}

// Initialising this constant is what registers the section; nothing reads its value, hence
// maybe_unused.
[[maybe_unused]] const bool kRewardsReported = platform::WorldState::Add("rewards", RewardsSection);

}  // namespace

void DailyRewardCalendar::Awake() {
    Instance = this;
    Read();
}

void DailyRewardCalendar::Start() {
    // A first run's save preparation clears the store just after the scene wakes.
    Invoke([this] { Read(); }, kReadAgainSeconds);
}

void DailyRewardCalendar::OnDestroy() {
    // Cleared only while it still points here, so that a calendar which woke later keeps its
    // place.
    if (Instance.Get() == this) Instance = nullptr;
}

void DailyRewardCalendar::Read() {
    Prefs& prefs = Prefs::Current();
    days_ = core::StoredValue::Int(kDaysKey, 0);
    // A stored 7 is out of range too: Claim wraps the seventh day to 0 and so never writes it.
    if (days_ < 0 || days_ >= kDays) {
        Log::Warning("The reward calendar's stored day {} is out of range; the cycle starts again", days_);
        days_ = 0;
        prefs.SetInt(kDaysKey, 0);
    }
    // Forget the moment from an earlier read first. With none of the six keys in the store the
    // calendar counts as never claimed, and next_ must stay empty.
    next_.reset();
    const bool any = std::any_of(std::begin(kDateKeys), std::end(kDateKeys),
                                 [&](const char* key) { return prefs.HasKey(key); });
    if (!any) return;
    int f[6] = {};
    bool all = true;
    for (int i = 0; i < 6; ++i) {
        // One missing key spoils the whole date, even if the other five hold plausible numbers.
        all = all && prefs.HasKey(kDateKeys[i]);
        f[i] = prefs.GetInt(kDateKeys[i]);
    }
    next_ = all ? DateTime::Make(f[0], f[1], f[2], f[3], f[4], f[5]) : std::nullopt;
    if (!next_) {
        // The player is not made to wait for a moment nobody can read.
        Log::Warning(
            "The reward calendar's next claim {}/{}/{} {}:{}:{} is not a date; the day is claimable now",
            f[1], f[2], f[0], f[3], f[4], f[5]);
        // Storing the present moment makes the wait 0 and leaves six good keys, so the next read
        // has nothing to repair.
        WriteNextClaim(WallClock::Now());
    }
}

// Sets the store and next_ together so they cannot drift apart. It does not flush; Claim does that
// itself once the reward is paid.
void DailyRewardCalendar::WriteNextClaim(const DateTime& moment) {
    Prefs& prefs = Prefs::Current();
    const int f[6] = {moment.Year(), moment.Month(),  moment.Day(),
                      moment.Hour(), moment.Minute(), moment.Second()};
    for (int i = 0; i < 6; ++i) prefs.SetInt(kDateKeys[i], f[i]);
    next_ = moment;
}

int DailyRewardCalendar::Days() const {
    return days_;
}

std::optional<DateTime> DailyRewardCalendar::NextClaim() const {
    return next_;
}

int64_t DailyRewardCalendar::SecondsToWait() const {
    if (!next_) return 0;
    // A moment already past gives a negative difference, which counts as no wait.
    return std::max<int64_t>(0, next_->SecondsSince(WallClock::Now()));
}

bool DailyRewardCalendar::Claimable() const {
    return SecondsToWait() == 0;
}

bool DailyRewardCalendar::Claim(std::string* message) {
    // While saves fail nothing is paid; the day waits, claimable.
    if (!Claimable() || days_ >= static_cast<int>(rewards.size()) || core::SaveGuard::Refuses()) return false;
    // Kept for the undo below, because WriteNextClaim overwrites next_.
    const int claimed = days_;
    const std::optional<DateTime> before = next_;
    platform::SaveTransaction save;
    Prefs& prefs = Prefs::Current();
    // The claim is written first: the save that pays it also holds it, so a kill pays once or not at all.
    prefs.SetInt(kDaysKey, (claimed + 1) % kDays);
    // The wait runs from the claim itself, not from when the day became claimable, so a late claim
    // moves all later ones.
    WriteNextClaim(WallClock::Now().AddSeconds(kWaitSeconds));
    // Claiming the seventh day has claimed = 6, and (6 + 1) % 7 = 0 starts the next cycle.
    days_ = (claimed + 1) % kDays;
    if (!rewards[static_cast<size_t>(claimed)].Grant()) {
        Log::Warning("Day {} of the reward calendar could not be paid; it stays claimable", claimed + 1);
        prefs.SetInt(kDaysKey, claimed);
        if (before) {
            WriteNextClaim(*before);
        } else {
            // A first claim had no date to restore. The keys must go entirely, since even one left
            // behind would make Read look for a date.
            for (const char* key : kDateKeys) prefs.DeleteKey(key);
            next_.reset();
        }
        days_ = claimed;
        return false;
    }
    prefs.Flush();
    AdsManager::LogEventIfRunning("Claimed_Day_" + std::to_string(claimed) + "1_Reward");
    if (message) *message = rewards[static_cast<size_t>(claimed)].message;
    return true;
}

// The day is shown counting from 1, so days_ = 0 appears as 1; nextClaim is null for a calendar
// never claimed.
nlohmann::ordered_json DailyRewardCalendar::State() const {
    return {{"day", days_ + 1},
            {"claimable", Claimable()},
            {"nextClaim", next_ ? nlohmann::ordered_json(next_->ToString()) : nlohmann::ordered_json()}};
}

}  // namespace rewards

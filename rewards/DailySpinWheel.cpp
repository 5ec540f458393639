/*
 * Decides, records and pays a spin in StartSpin, before the wheel moves; the Spin routine then
 * only turns the picture and opens the offer to double. The flags isSpinning and isDoubleGet, with
 * last_ and prize_, decide what may be pressed, and UpdateUI derives the buttons and boxes from
 * them. The two Watch methods request a video by offer number, while DoubleReward and SkipTimer
 * apply its effect and check the state again.
 */
#include "rewards/DailySpinWheel.h"

#include <cmath>

#include <fmt/format.h>

#include "core/PublishedPart.h"
#include "core/SaveGuard.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SaveTransaction.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "platform/WallClock.h"
#include "rewards/AdsManager.h"
#include "rewards/DailyRewardCalendar.h"

namespace rewards {

using platform::DateTime;
using platform::Log;
using platform::Prefs;
using platform::UiFactory;
using platform::WallClock;

platform::Ref<DailySpinWheel> DailySpinWheel::Instance;

// Segments are centred on multiples of 60 degrees, and the one centred on 60 has index 0. An angle
// of 100 gives 1.67, rounds to 2 and yields index 1. Both 10 (k = 0) and 350 (k = 6) yield index
// 5, the segment that straddles the start.
int DailySpinWheel::PrizeIndex(float finalAngle) {
    const float segment = 360.0f / kSegments;
    // On a boundary, 90 / 60 = 1.5 and 150 / 60 = 2.5 both round to 2.
    const int k = static_cast<int>(std::nearbyint(finalAngle / segment));  // halves to even
    return ((k + kSegments - 1) % kSegments + kSegments) % kSegments;
}

void DailySpinWheel::Awake() {
    Instance = this;
    ReadLast();
}

void DailySpinWheel::Start() {
    // The same delay as the calendar's second read, so last_ again matches the store after the
    // start-up work on it.
    Invoke([this] { ReadLast(); }, DailyRewardCalendar::kReadAgainSeconds);
}

void DailySpinWheel::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void DailySpinWheel::ReadLast() {
    Prefs& prefs = Prefs::Current();
    last_.reset();
    if (!prefs.HasKey(kLastSpinKey)) return;
    const std::string text = prefs.GetString(kLastSpinKey);
    last_ = DateTime::Parse(text);
    if (!last_) {
        Log::Warning("The last spin '{}' is not a date; the wheel may spin", text);
        // Dropping the text brings the store in line with the empty last_, and the warning is not
        // repeated on the next read.
        prefs.DeleteKey(kLastSpinKey);
    }
}

bool DailySpinWheel::IsSpinAvailable() const {
    // The spin comes back exactly when the interval is reached, and at once if none is recorded.
    return !last_ || static_cast<double>(WallClock::Now().SecondsSince(*last_)) >= timerInterval;
}

void DailySpinWheel::StartSpin() {
    // The size check lets every index from PrizeIndex be used on rewards without a further test.
    if (isSpinning || !IsSpinAvailable() || rewards.size() != static_cast<size_t>(kSegments) ||
        core::SaveGuard::Refuses())
        return;
    // The final angle is drawn first and the prize read from it, so the wheel must stop on what
    // was paid. A target of 1850 leaves 50 after the full turns; 50 / 60 rounds to 1, which is
    // index 0.
    const float target = kFullTurns + platform::Random::Range(0.0f, 360.0f);
    const int prize = PrizeIndex(std::fmod(target, 360.0f));
    platform::SaveTransaction save;
    const DateTime now = WallClock::Now();
    Prefs::Current().SetString(kLastSpinKey, now.ToString());
    if (!rewards[static_cast<size_t>(prize)].Grant()) {
        Log::Warning("The wheel's prize '{}' cannot be paid now; the spin is not used",
                     rewards[static_cast<size_t>(prize)].label);
        // last_ is not touched until the prize is paid, so it still holds the earlier time to put
        // back.
        if (last_)
            Prefs::Current().SetString(kLastSpinKey, last_->ToString());
        else
            Prefs::Current().DeleteKey(kLastSpinKey);
        return;
    }
    Prefs::Current().Flush();
    last_ = now;
    prize_ = prize;
    // Closes an offer left from the previous spin; it would otherwise apply to the new prize_
    // before the wheel has shown it.
    isDoubleGet = true;
    isSpinning = true;
    UpdateUI();
    StartRoutine(Spin(target));
}

platform::Routine DailySpinWheel::Spin(float target) {
    float elapsed = 0;
    while (elapsed < spinDuration) {
        elapsed += platform::Time::DeltaTime();
        // Turns at an even speed. The cap makes the last frame land exactly on target, even when a
        // long frame carries elapsed past the duration.
        angle_ = target * std::min(1.0f, elapsed / spinDuration);
        // Negated because the target counts degrees clockwise.
        if (spinWheel) spinWheel->localRotation = platform::Quaternion::Euler(0, 0, -angle_);
        co_await platform::NextFrame();
    }
    isSpinning = false;
    // From here until it is used or declined, the prize may be doubled.
    isDoubleGet = false;
    if (rewardText) rewardText->text = "You won: " + rewards[static_cast<size_t>(prize_)].label + "!";
    UiFactory::Show(rewardPanel, true);
    UpdateUI();
}

void DailySpinWheel::WatchAdForDoubleReward() {
    // prize_ is not stored, so after a restart there is nothing to double until the wheel has spun
    // again.
    if (isDoubleGet || isSpinning || prize_ < 0 || core::SaveGuard::Refuses()) return;
    if (auto* ads = core::Reach(AdsManager::Instance, "ad manager")) ads->ShowRewardedAd(kDoubleOffer);
}

// Checks everything again, since the state may have changed after the video was requested. The
// offer closes only after a successful grant, so a failed one leaves it open.
bool DailySpinWheel::DoubleReward() {
    if (isDoubleGet || isSpinning || prize_ < 0) return false;
    if (!rewards[static_cast<size_t>(prize_)].Grant()) return false;
    isDoubleGet = true;
    if (rewardText) rewardText->text += " (Doubled!)";
    UpdateUI();
    return true;
}

void DailySpinWheel::LoseDouble() {
    isDoubleGet = true;
    UiFactory::Show(rewardPanel, false);
    UpdateUI();
}

void DailySpinWheel::WatchAdToSkipTimer() {
    if (isSpinning || IsSpinAvailable()) return;
    if (auto* ads = core::Reach(AdsManager::Instance, "ad manager")) ads->ShowRewardedAd(kSkipOffer);
}

// Both the key and last_ must go: IsSpinAvailable looks only at last_, while a later ReadLast
// looks only at the key. An open offer to double ends here too.
bool DailySpinWheel::SkipTimer() {
    if (isSpinning || IsSpinAvailable()) return false;
    Prefs::Current().DeleteKey(kLastSpinKey);
    last_.reset();
    isDoubleGet = true;
    UpdateUI();
    return true;
}

void DailySpinWheel::Update() {
    // The countdown and the buttons are only worth keeping up while the wheel is on screen; it is
    // brought up to date as it opens.
    if (!isSpinning && (!spinWheel || spinWheel->ActiveInHierarchy())) UpdateUI();
}

void DailySpinWheel::UpdateUI() {
    const bool available = IsSpinAvailable();
    if (spinButton) spinButton->interactable = available && !isSpinning;
    if (doubleRewardButton) doubleRewardButton->interactable = !isDoubleGet && !isSpinning;
    if (skipTimerButton) skipTimerButton->interactable = !available && !isSpinning;
    // While the wheel turns all three boxes are hidden. After the turn the double box shows; once
    // that offer is used or declined, the again box shows until the wait is over.
    UiFactory::Show(availablespinBox, available && !isSpinning);
    UiFactory::Show(doubleRewardBox, !isDoubleGet && !isSpinning);
    UiFactory::Show(againSpinBox, !available && isDoubleGet && !isSpinning);
    if (timerText) {
        if (available) {
            timerText->text.clear();
        } else {
            // last_ has a value here, because IsSpinAvailable returns true without one.
            const double left = timerInterval - static_cast<double>(WallClock::Now().SecondsSince(*last_));
            const auto seconds = static_cast<long long>(std::max(0.0, left));
            timerText->text =
                fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
        }
    }
}

nlohmann::ordered_json DailySpinWheel::State() const {
    return {{"lastSpin", last_ ? nlohmann::ordered_json(last_->ToString()) : nlohmann::ordered_json()},
            {"available", IsSpinAvailable()},
            {"spinning", isSpinning},
            {"prize", prize_ >= 0 ? nlohmann::ordered_json(rewards[static_cast<size_t>(prize_)].label)
                                  : nlohmann::ordered_json()},
            {"doubleOffered", !isDoubleGet && !isSpinning}};
}

}  // namespace rewards

/*
 * Runs two video-paid offers whose state lives in separate flags. A cash press marks one payment
 * as owed and asks the ad manager for a video; GiveReward later settles it from the stored count.
 * A gift press asks for a video only while the gift stands; RewardBox then drops a box, hides the
 * gift and starts the routine that brings it back. The grants are reached through the published
 * instance, set in Awake and cleared in OnDestroy.
 */
#include "rewards/RewardedBox.h"

#include <algorithm>
#include <climits>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/ItemsName.h"
#include "core/PublishedPart.h"
#include "core/SaveGuard.h"
#include "core/StoredValue.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SaveTransaction.h"
#include "platform/UiFactory.h"
#include "rewards/AdsManager.h"
#include "rewards/DailyRewardCalendar.h"
#include "supply/CartManager.h"

namespace rewards {

using platform::Log;
using platform::Prefs;

platform::Ref<RewardedBox> RewardedBox::instacne;

namespace {

// Past this many payments the cap is reached long before; the count stops here too.
constexpr int64_t kCountAtCap = 1'000'000;

}  // namespace

// The nth payment raises the next one by 2n: 315 payments give 99550, and from 316 on the sum
// passes kMaxPayment and is capped. Returning early for huge counts keeps the product from
// overflowing.
int64_t RewardedBox::PaymentAfter(int64_t payments) {
    if (payments <= 0) return kFirstPayment;
    if (payments >= kCountAtCap) return kMaxPayment;
    return std::min(kMaxPayment, kFirstPayment + payments * (payments + 1));
}

void RewardedBox::Awake() {
    instacne = this;
    ReadStored();
}

void RewardedBox::Start() {
    Invoke([this] { ReadStored(); }, DailyRewardCalendar::kReadAgainSeconds);
}

void RewardedBox::OnDestroy() {
    // Another instance may have taken the pointer in its own Awake, so it is cleared only while it
    // still names this one.
    if (instacne.Get() == this) instacne = nullptr;
}

void RewardedBox::ReadStored() {
    Prefs& prefs = Prefs::Current();
    rewardCount = core::StoredValue::Int(kCountKey, 0, 0, static_cast<int>(kCountAtCap));
    const int next = static_cast<int>(PaymentAfter(rewardCount));
    if (prefs.HasKey(kValueKey) && prefs.GetInt(kValueKey) != next)
        Log::Warning("The stored cash reward {} does not follow from {} payments; repaired to {}",
                     prefs.GetInt(kValueKey), rewardCount, next);
    rewardvalue = next;
    if (!prefs.HasKey(kValueKey) || prefs.GetInt(kValueKey) != next) prefs.SetInt(kValueKey, next);
    ShowNext();
}

void RewardedBox::ShowNext() {
    if (rewardText) rewardText->text = "$ " + std::to_string(rewardvalue);
}

void RewardedBox::WatchVideoGet10() {
    auto* ads = core::Reach(AdsManager::Instance, "ad manager");
    if (!ads || core::SaveGuard::Refuses()) return;
    // Set after the checks, so a press turned away above leaves nothing owed. Two presses before a
    // reward still leave one payment due.
    isobtained = false;
    ads->ShowRewardedAd(kCashOffer);
}

bool RewardedBox::GiveReward() {
    if (isobtained) return false;
    isobtained = true;
    auto* currency = core::Reach(core::CurrencyManager::Instance, "currency");
    if (!currency) {
        // Puts the debt back, so a later report can still be paid.
        isobtained = false;
        return false;
    }
    // The payment follows the stored count, not this object's copy. With 2 payments stored it pays
    // 16, then stores 3 and 22.
    ReadStored();
    const int payment = rewardvalue;
    platform::SaveTransaction save;
    Prefs& prefs = Prefs::Current();
    rewardCount = static_cast<int>(std::min<int64_t>(int64_t{rewardCount} + 1, kCountAtCap));
    rewardvalue = static_cast<int>(PaymentAfter(rewardCount));
    prefs.SetInt(kCountKey, rewardCount);
    prefs.SetInt(kValueKey, rewardvalue);
    prefs.Flush();
    currency->AddCash(static_cast<float>(payment));
    ShowNext();
    return true;
}

void RewardedBox::watchVideoRewardBox() {
    if (!isrewardBoxActive || core::SaveGuard::Refuses()) return;
    if (auto* ads = core::Reach(AdsManager::Instance, "ad manager")) ads->ShowRewardedAd(kGiftOffer);
}

bool RewardedBox::RewardBox() {
    if (!isrewardBoxActive) return false;
    auto* cart = core::Reach(supply::CartManager::Instance, "cart");
    auto* game = core::Reach(core::GameManager::Instance, "game manager");
    if (!cart || !game) return false;
    // Any product the shop sells by now; the first five are every shop's.
    const int products = std::clamp(game->unlockedItems, 1, static_cast<int>(core::kFirstCandyFlavour));
    const auto product = static_cast<core::itemsName>(platform::Random::Range(0, products));
    // Dropping comes before hiding: if no box is made, the gift stays up and can still be claimed.
    if (!cart->DropBox(product, rewardboxspawnposition)) return false;
    // Must come before the new routine starts, which would skip its 30-second wait if the gift
    // were still marked as shown.
    ShowGift(false);
    // One rhythm at a time: a claim starts it over from "away".
    cycle_.Stop();
    cycle_ = StartRoutine(AppearanceCycle());
    return true;
}

void RewardedBox::ShowGift(bool shown) {
    isrewardBoxActive = shown;
    platform::UiFactory::Show(rewardBox, shown);
}

// A gift left unclaimed goes away after 90 seconds and returns after 30. Only a claim starts this
// routine, so the first gift stands until it is taken.
platform::Routine RewardedBox::AppearanceCycle() {
    for (;;) {
        if (!isrewardBoxActive) {
            co_await platform::WaitSeconds(kHiddenSeconds);
            ShowGift(true);
        }
        co_await platform::WaitSeconds(kShownSeconds);
        if (isrewardBoxActive) ShowGift(false);
    }
}

std::string RewardedBox::Cycle() const {
    if (!cycle_.IsRunning()) return "idle";
    return isrewardBoxActive ? "shown" : "hidden";
}

nlohmann::ordered_json RewardedBox::State() const {
    return {{"cashPayments", rewardCount},
            {"nextCashPayment", rewardvalue},
            {"giftShown", isrewardBoxActive},
            {"giftCycle", Cycle()}};
}

}  // namespace rewards

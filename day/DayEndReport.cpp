/*
 * Fills the day-end panel from the settings store each time it is shown and handles its buttons.
 * Enabling the object reads the totals, writes every label and starts the count-ups; the extras
 * then change the cash and refresh only that line. The flag once is shared by the video offer and
 * its grant, and limits the reward to one per showing. Continue closes the day in the log before
 * it moves the clock on.
 */
#include "day/DayEndReport.h"

#include <algorithm>
#include <cmath>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PublishedPart.h"
#include "core/StoredValue.h"
#include "day/DayLog.h"
#include "day/StoreClock.h"
#include "platform/Money.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "rewards/AdsManager.h"

namespace day {

using namespace platform;

Ref<DayEndReport> DayEndReport::instance;

namespace {
const Color kProfitGreen{0, 1, 0, 1};

// A label that was not bound is skipped, so a panel may leave out any of the figures.
void Write(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void DayEndReport::Awake() {
    instance = this;
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->ShowMRECsBanner();
}

void DayEndReport::OnDestroy() {
    // Cleared only while it still points here, so destroying an older report does not drop a newer
    // one that has taken its place.
    if (instance.Get() == this) instance = nullptr;
}

void DayEndReport::OnEnable() {
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->ShowMRECsBanner();
    // Raised on each showing and lowered by GiveReward2x: while it is true the video reward can
    // still be taken.
    once = true;
    // Each report starts without the last one's notice.
    UiFactory::Show(notEnoughEnergy, false);
    totalCustomersEntertained = core::StoredValue::Int("totalCustomersEntertained", 0);
    day_Count = core::StoredValue::Int("daycount", 0);
    cashAvailable = core::StoredValue::Float("cash", 0);
    oneDayIncome = core::StoredValue::Float("oneDayIncome", 0);
    supplyCost = core::StoredValue::Float("supplyCost", 0);
    othercost = core::StoredValue::Float("othercost", 0);
    totalProfit = core::StoredValue::Float("totalProfitOneDay", 0);

    Write(totalCustomersEntertainedText, std::to_string(totalCustomersEntertained));
    // The stored count starts at 0 on the first day, so a stored 2 is shown as day 3.
    Write(day_CountText, std::to_string(day_Count + 1));
    Write(day_CountText1, std::to_string(day_Count + 1));
    Write(oneDayIncomeText, Money::Format(oneDayIncome));
    Write(cashAvailableText, Money::Format(cashAvailable));
    Write(supplyCostText, Money::Format(supplyCost));
    Write(totalProfitText, Money::Format(totalProfit));
    Write(othercostText, Money::Format(othercost));
    // Income 150 with supplies 60 and other costs 20 gives a change of 70, in green; a change of
    // exactly 0 takes the red colour.
    const float cashChange = oneDayIncome - supplyCost - othercost;
    Write(cashChangeText, Money::Format(cashChange));
    if (cashChangeText) cashChangeText->color = cashChange > 0 ? kProfitGreen : myColorRed;
    // The three counts run side by side, each on its own label; the other figures stay as written
    // above.
    StartRoutine(AnimateIntegerAddition(oneDayIncome, kIncomeSeconds, oneDayIncomeText));
    StartRoutine(AnimateIntegerAddition(supplyCost, kSupplySeconds, supplyCostText));
    StartRoutine(AnimateIntegerAddition(totalProfit, kProfitSeconds, totalProfitText));
    if (totalProfitText) totalProfitText->color = totalProfit > 0 ? kProfitGreen : myColorRed;
    UiFactory::Show(doubleRewardBtn, true);
    UiFactory::Show(Btn1, true);
    UiFactory::Show(Btn2, false);
}

void DayEndReport::OnDisable() {
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->HideMRECsBanner();
}

Routine DayEndReport::AnimateIntegerAddition(float end, float duration, Ref<Text> label) {
    // The figures set on showing stay for this frame; the count replaces them from the next.
    // Counting or not, a figure reads as money, like every other amount of the report.
    co_await NextFrame();
    // With an end of 80 over 2 seconds, the label reads $20 at half a second and $40 at one
    // second. A duration of 0 skips the loop, so nothing is divided by it.
    for (float t = 0; t < duration; t += Time::DeltaTime()) {
        const double shown = std::nearbyint(double{end} * std::clamp(t / duration, 0.0f, 1.0f));
        Write(label, "$" + std::to_string(static_cast<long long>(shown)));
        co_await NextFrame();
    }
    // The loop shows whole units and may stop short of the end, so the exact amount is written
    // last.
    Write(label, Money::Format(end));
}

void DayEndReport::doubleprofitWatchVideo() {
    if (!once) return;
    auto* ads = core::Reach(rewards::AdsManager::Instance, "ad manager");
    if (!ads) return;
    // The grant comes back through GiveReward2x once the video has been watched; a video that
    // is not ready or not finished leaves the offer where it is.
    ads->ShowRewardedAd(kVideoOffer);
}

bool DayEndReport::GiveReward2x() {
    // A second grant in the same showing stops here, before any cash is added.
    if (!once) return false;
    UiFactory::Show(Btn1, false);
    UiFactory::Show(Btn2, true);
    UiFactory::Show(doubleRewardBtn, false);
    once = false;
    auto* currency = core::Reach(core::CurrencyManager::Instance, "currency");
    if (currency) currency->AddCash(kVideoCash);
    ShowCash();
    return currency != nullptr;
}

void DayEndReport::GiveCashwithEnergy() {
    auto* currency = core::Reach(core::CurrencyManager::Instance, "currency");
    if (!currency) return;
    // Exactly 5 energy is enough. Unlike the video, the exchange has no limit per showing, so each
    // press trades again while the energy lasts.
    if (currency->energyTotal < kExchangeEnergy) {
        UiFactory::Show(notEnoughEnergy, true);
        if (auto* game = core::GameManager::Instance.Get()) UiFactory::Show(game->energyOfferPanel, true);
        return;
    }
    currency->DecreaseEnergy(kExchangeEnergy);
    currency->AddCash(kExchangeCash);
    ShowCash();
}

void DayEndReport::ShowCash() {
    cashAvailable = core::StoredValue::Float("cash", 0);
    Write(cashAvailableText, Money::Format(cashAvailable));
}

void DayEndReport::Continue() {
    // The log reads the day number and the day's totals from the settings store, so it must do so
    // before the clock goes on to the next day.
    if (auto* log = DayLog::Instance.Get()) log->EndDay();
    if (auto* clock = StoreClock::Find()) {
        clock->DayEnd();
        clock->LogDayEnd();
    }
    gameObject().SetActive(false);
}

}  // namespace day

/*
 * Holds cash and energy in memory, writes each change through to the settings store and counts the
 * shown cash towards the stored balance. The balances are read once, by the delayed start routine
 * or by the first change or affordability test, whichever comes first. A change moves targetCash
 * and the store at once; Update then brings cashAvailable after it over the following frames.
 * Stored cash may be changed from outside only before that one read, because later changes write
 * the balance from memory.
 */
#include "core/CurrencyManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/StoredValue.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "rewards/AdsManager.h"

namespace core {

using namespace platform;

Ref<CurrencyManager> CurrencyManager::Instance;

// The test is relative: at 40 the tolerance is 0.00004, at 100000 it is 0.1. The denormal floor
// lets 0 and 0 count as equal, since the comparison is strict.
bool CurrencyManager::Approximately(float a, float b) {
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

// The "cash" key alone marks a first run, so energy is written along with it or not at all.
void CurrencyManager::WriteFirstRunBalances() {
    Prefs& prefs = Prefs::Current();
    if (prefs.HasKey("cash")) return;
    prefs.SetFloat("cash", kFirstRunCash);
    prefs.SetInt("energy", kFirstRunEnergy);
}

// Must run before the manager reads its balances: a later gift would be overwritten by the next
// change, which writes targetCash.
void CurrencyManager::AddToStoredCash(float amount) {
    Prefs& prefs = Prefs::Current();
    prefs.SetFloat("cash", StoredValue::Money("cash") + amount);
    prefs.Flush();
}

void CurrencyManager::Awake() {
    Instance = this;
}

void CurrencyManager::OnDestroy() {
    // Cleared only while it still names this object, so a manager published since stays reachable.
    if (Instance.Get() == this) Instance.Reset();
}

void CurrencyManager::Start() {
    StartRoutine(LoadBalances());
}

Routine CurrencyManager::LoadBalances() {
    co_await WaitSeconds(1);
    if (StoredValue::Int("StartGame", 0) == 1) {
        if (auto* ads = rewards::AdsManager::Instance.Get()) ads->StartAdTimer();
        if (addCashBtn) addCashBtn->interactable = true;
        if (addEnergyBtn) addEnergyBtn->interactable = true;
    }
    EnsureBalancesRead();
}

// Runs its reads once; every method that changes or tests a balance calls it first.
void CurrencyManager::EnsureBalancesRead() {
    if (balancesLoaded_) return;
    // A change before the stored balances are read would otherwise start from 0 and overwrite
    // the saved cash or energy with the change alone.
    targetCash = StoredValue::Money("cash");
    energyTotal = StoredValue::Count("energy");
    balancesLoaded_ = true;
}

// Sets only colour, scale and text. Update switches the label's object on while the cash counts
// and off on arrival.
void CurrencyManager::ShowChange(const char* sign, float amount, bool earning) {
    if (!animatedText) return;
    animatedText->color = earning ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    animatedText->gameObject().localScale = Vector3::One();
    animatedText->text = sign + Money::TwoDecimals(amount);
}

void CurrencyManager::AddCash(float Amount) {
    EnsureBalancesRead();
    ShowChange("+", Amount, true);
    Prefs& prefs = Prefs::Current();
    targetCash += Amount;
    prefs.SetFloat("cash", targetCash);
    // The day's figure is taken from the store, not from the field, so a value reset there is what
    // the sum starts from.
    oneDayIncome = StoredValue::Money("oneDayIncome") + Amount;
    prefs.SetFloat("oneDayIncome", oneDayIncome);
    prefs.Flush();
}

void CurrencyManager::MinusCash(float Amount) {
    EnsureBalancesRead();
    ShowChange("-", Amount, false);
    Prefs& prefs = Prefs::Current();
    targetCash -= Amount;
    prefs.SetFloat("cash", targetCash);
    supplyCost = StoredValue::Money("supplyCost") + Amount;
    prefs.SetFloat("supplyCost", supplyCost);
}

// With a bill of 20.10 and 0.50 kept back, cash rises by 19.60 while the day's income rises by the
// full 20.10. If more is kept back than billed, the label turns red and shows the size of the
// loss.
void CurrencyManager::AddSale(float bill, float keptBack) {
    EnsureBalancesRead();
    const float net = bill - keptBack;
    ShowChange(net >= 0 ? "+" : "-", std::fabs(net), net >= 0);
    Prefs& prefs = Prefs::Current();
    // To the cent: a day's sales add up to exactly what the report shows.
    targetCash = static_cast<float>(Money::RoundToCents(static_cast<double>(targetCash) + bill - keptBack));
    prefs.SetFloat("cash", targetCash);
    oneDayIncome = static_cast<float>(Money::RoundToCents(StoredValue::Float("oneDayIncome", 0) + double{bill}));
    prefs.SetFloat("oneDayIncome", oneDayIncome);
    prefs.Flush();
}

void CurrencyManager::AddEnergy(int Amount) {
    EnsureBalancesRead();
    // Summed wide: a grant can never wrap the balance round to a negative one.
    energyTotal = static_cast<int>(std::clamp<long long>(static_cast<long long>(energyTotal) + Amount, 0,
                                                          StoredValue::kMaxCount));
    Prefs::Current().SetInt("energy", energyTotal);
    Prefs::Current().Flush();
}

// Does not refuse: taking 5 from 3 leaves 0, so callers test the amount first.
void CurrencyManager::DecreaseEnergy(int Amount) {
    EnsureBalancesRead();
    energyTotal = static_cast<int>(std::clamp<long long>(static_cast<long long>(energyTotal) - Amount, 0,
                                                          StoredValue::kMaxCount));
    Prefs::Current().SetInt("energy", energyTotal);
    Prefs::Current().Flush();
}

bool CurrencyManager::CanAfford(float price) {
    EnsureBalancesRead();
    // Rounding both sides drops float residue: a balance held as 39.99999 and a price of 40 both
    // become 4000 cents, and the purchase passes.
    const auto cents = [](float amount) { return std::llround(Money::RoundToCents(amount) * 100); };
    return cents(targetCash) >= cents(price);
}

void CurrencyManager::UpdateCashText(float cash) {
    platform::Text* text = cashtext.Get();
    if (!text) return;
    const auto bits = std::bit_cast<uint32_t>(cash);
    // The empty test is needed for the first call, because the initial bits 0 are also those of a
    // balance of 0.
    if (formattedCash_.empty() || bits != formattedCashBits_) {
        formattedCashBits_ = bits;
        formattedCash_ = Money::Format(cash);
    }
    if (text->text != formattedCash_) text->text = formattedCash_;
}

// Each frame covers the fraction t of the remaining gap, and t grows with the elapsed time, so the
// count speeds up. From 40 to 60 at 30 frames a second and a duration of 1, the first frame adds
// about 0.67 and the second about 1.29. Without the floating label nothing is refreshed, energy
// included.
void CurrencyManager::Update() {
    if (!animatedText) return;
    if (Approximately(targetCash, cashAvailable)) {
        // Land exactly on the stored balance: an affordability test against the shown cash
        // must not fail by a rounding error on the last frame of the count.
        cashAvailable = targetCash;
        UpdateCashText(cashAvailable);
        animatedText->gameObject().SetActive(false);
    } else {
        animatedText->gameObject().SetActive(true);
        elapsedTime += Time::DeltaTime();
        const float t = std::clamp(elapsedTime / animationDuration, 0.0f, 1.0f);
        cashAvailable = cashAvailable + (targetCash - cashAvailable) * t;
        UpdateCashText(static_cast<float>(Money::RoundToCents(cashAvailable)));
        // The clock restarts only on arrival; a change during the count goes on with the time
        // already run.
        if (Approximately(targetCash, cashAvailable)) elapsedTime = 0;
    }
    if (energyText) energyText->text = std::to_string(energyTotal);
}

}  // namespace core

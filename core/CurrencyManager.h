#pragma once
// The player's two currencies: cash (dollars) and energy (whole units), kept in the settings
// store and shown on the heads-up display, cash with a counting animation. Every change of the
// cash balance goes through here; no other code writes the "cash" key.
#include <cstdint>
#include <string>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace core {

class CurrencyManager : public platform::Component {
public:
    static platform::Ref<CurrencyManager> Instance;

    static constexpr float kFirstRunCash = 40;
    static constexpr int kFirstRunEnergy = 100;

    float cashAvailable = 0;  // the balance as shown; affordability tests compare with it
    float oneDayIncome = 0;
    float supplyCost = 0;
    int energyTotal = 0;
    platform::Ref<platform::Text> cashtext;
    platform::Ref<platform::Text> energyText;
    float targetCash = 0;  // the stored balance the display moves towards
    float animationDuration = 1;
    float elapsedTime = 0;
    platform::Ref<platform::Text> animatedText;  // the floating label of the latest change
    platform::Ref<platform::Button> addCashBtn;
    platform::Ref<platform::Button> addEnergyBtn;

    // Earning: the floating label shows "+amount" in green; stored balance and the day's
    // income rise; the store is flushed.
    void AddCash(float Amount);
    // Spending, not refused here: callers test affordability first. Not flushed.
    void MinusCash(float Amount);
    // A sale at the counter, in one step: the bill is the day's income, the change given beyond
    // what was due is kept back from the cash (the checkout counts it as the day's other cost,
    // not as supplies); the balance moves by the difference and the store is flushed.
    void AddSale(float bill, float keptBack);
    void AddEnergy(int Amount);
    // Never below 0.
    void DecreaseEnergy(int Amount);
    void UpdateCashText(float cash);
    // Whether the stored balance (not the counting display) covers the price, both in whole
    // cents, so a second purchase during the count cannot take the balance below zero.
    bool CanAfford(float price);

    // The balances before the game scene's managers run: the first run's 40 cash and 100
    // energy (only when no cash is stored), and a gift added to the stored cash itself.
    static void WriteFirstRunBalances();
    static void AddToStoredCash(float amount);

    // True once the start routine has read the stored balances.
    bool BalancesLoaded() const { return balancesLoaded_; }
    // The counting test: |b - a| below a millionth of the larger, or a few of the smallest floats.
    static bool Approximately(float a, float b);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Routine LoadBalances();
    void ShowChange(const char* sign, float amount, bool earning);
    void EnsureBalancesRead();
    bool balancesLoaded_ = false;
    // The last figure formatted for the cash text, by its bits, and its text: the count-up
    // writes the figure every frame, and formatting it is most of this component's cost.
    uint32_t formattedCashBits_ = 0;
    std::string formattedCash_;
};

}  // namespace core

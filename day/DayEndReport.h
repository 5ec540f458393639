#pragma once
// The day-end report: the panel that sums up the day that has just ended from the running
// totals in the settings store, counting the money figures up, with two extras (a video for
// 20 cash, once per showing, and 5 energy for 100 cash). Continuing starts the next day.
#include "platform/Math.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace day {

class DayEndReport : public platform::Component {
public:
    template <typename T>
    using Ref = platform::Ref<T>;

    static Ref<DayEndReport> instance;

    static constexpr float kIncomeSeconds = 2, kSupplySeconds = 2, kProfitSeconds = 3;
    static constexpr float kVideoCash = 20;
    static constexpr int kExchangeEnergy = 5;
    static constexpr float kExchangeCash = 100;
    static constexpr int kVideoOffer = 6;  // the rewarded offer number

    int totalCustomersEntertained = 0;
    int day_Count = 0;
    float oneDayIncome = 0, cashAvailable = 0, supplyCost = 0, totalProfit = 0, othercost = 0;
    Ref<platform::Text> totalCustomersEntertainedText, day_CountText, day_CountText1, oneDayIncomeText,
        cashAvailableText, supplyCostText, totalProfitText, othercostText;
    // Income less supplies and other costs: what the day did to the cash, which the profit on
    // the goods sold alone does not tell.
    Ref<platform::Text> cashChangeText;
    Ref<platform::GameObject> doubleRewardBtn, Btn1, Btn2, notEnoughEnergy;
    platform::Color myColorRed{1, 0, 0, 1};
    bool once = false;

    // Fills the panel in from the store and starts the count-ups.
    void OnEnable() override;
    void OnDisable() override;

    void doubleprofitWatchVideo();
    // The video of the offer was watched to the end; false when this showing's reward was
    // already taken.
    bool GiveReward2x();
    void GiveCashwithEnergy();
    // Continue: the day's summary is kept, the next day starts and is logged, the panel closes.
    void Continue();

    platform::Routine AnimateIntegerAddition(float end, float duration, Ref<platform::Text> label);

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowCash();
};

}  // namespace day

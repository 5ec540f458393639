#pragma once
// The days ended in this run of the game, one summary each: what the day-end report showed,
// the cash the day began and ended with, and the units sold. The world dump lists them under
// "days", and a headless run prints one line per day.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace day {

struct DaySummary {
    int day = 0;
    int served = 0;
    float income = 0, supplyCost = 0, otherCost = 0, profit = 0;
    float cashStart = 0, cashEnd = 0;
    int unitsSold = 0;
    int shopLevel = 0;
};

class DayLog : public platform::Component {
public:
    static platform::Ref<DayLog> Instance;

    std::vector<DaySummary> days;
    float cashAtDayStart = 0;
    int unitsSoldToday = 0;

    // A sale at the counter sold this many units (skipped without a log in the scene).
    static void UnitsSold(int units);
    // The day is over: its figures from the settings store, as the report reads them, are
    // kept and logged. The next day begins with the cash there is now.
    const DaySummary& EndDay();
    // Cash at the end equals cash at the start plus income less supplies and other costs, to
    // the cent.
    static bool MoneyConserved(const DaySummary& d);
    static std::string Line(const DaySummary& d);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace day

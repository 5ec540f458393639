#pragma once
// The days of the shop, one summary each: what the day-end report showed, the cash the day
// began and ended with, and its goods: every unit in the store when the day began, the units
// delivered, sold and thrown away with a box, and every unit in the store when it ended. The
// day's opening figures and running counts are kept in the settings store ("dayLedger"), so a
// restart in the middle of a day goes on with the same day. The world dump lists the days
// ended in this run under "days", and a headless run prints one line per day.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Engine;
}

namespace day {

struct DaySummary {
    int day = 0;
    int served = 0;
    float income = 0, supplyCost = 0, otherCost = 0, profit = 0;
    float cashStart = 0, cashEnd = 0;
    int unitsStart = 0, unitsDelivered = 0, unitsSold = 0, unitsDiscarded = 0, unitsEnd = 0;
    int unitsMade = 0;  // more units than went in, made at the cotton candy cart (a bottle gives two)
    int shopLevel = 0;
};

class DayLog : public platform::Component {
public:
    static platform::Ref<DayLog> Instance;
    static constexpr const char* kLedgerKey = "dayLedger";
    // The store has loaded its shelves and boxes by then (they load at the first frame).
    static constexpr float kOpenDelay = 1;

    // The day under way: its number, opening cash in cents and units, and the goods moved.
    struct Ledger {
        int day = 0;
        long long cashStartCents = 0;
        int unitsStart = 0, unitsDelivered = 0, unitsSold = 0, unitsDiscarded = 0;
        int unitsMade = 0;
    };

    std::vector<DaySummary> days;

    // Goods moved in or out of the store (skipped without a log in the scene): sold at the
    // counter, delivered in boxes, thrown away with a box.
    static void UnitsSold(int units);
    static void UnitsDelivered(int units);
    static void UnitsDiscarded(int units);
    // Units the store gained by making them (candies out of a bottle).
    static void UnitsMade(int units);
    // Every unit in the store now: on shelves, in boxes lying or carried, with customers who
    // have not paid for them (on the counter included), and the
    // cotton candy cart's candies, ready or still in the machine's bottle.
    static int UnitsInStore(platform::Engine& engine);

    // The day is over: its figures from the settings store, as the report reads them, are
    // kept and logged. The next day opens with the cash and goods there are now.
    const DaySummary& EndDay();
    const Ledger& Today();

    // Cash at the end equals cash at the start plus income less supplies and other costs, to
    // the cent; the units at the end are those at the start plus delivered and made less sold and thrown.
    static bool MoneyConserved(const DaySummary& d);
    static bool GoodsConserved(const DaySummary& d);
    static std::string Line(const DaySummary& d);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Reads the stored ledger when it is the current day's, else opens the day as the store is.
    void Open();
    void Save() const;
    // Adds to one of today's counts and saves it (nothing without a log in the scene).
    static void Count(int Ledger::*count, int units);
    bool open_ = false;
    Ledger ledger_;
};

}  // namespace day

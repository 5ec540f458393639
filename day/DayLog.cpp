/*
 * Keeps a running ledger of the day under way and turns it into a summary when the day ends. Goods
 * movements come in through static calls that open the ledger if needed, add to one count and save
 * at once. EndDay joins those counts with the money totals in the settings store, checks that cash
 * and goods both balance, and opens the next day's ledger from the closing figures. It has to run
 * while the store still holds the totals of the day being closed.
 */
#include "day/DayLog.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/StoredValue.h"
#include "customers/CottonCandyManager.h"
#include "customers/NPC_Controller.h"
#include "customers/PaymentRules.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Prefs.h"
#include "platform/WorldState.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ShelfDetails.h"

namespace day {

using namespace platform;
using customers::PaymentRules;

Ref<DayLog> DayLog::Instance;

namespace {

// More units than any store could hold: a stored count beyond it is not ours.
constexpr int kMostUnits = 100'000'000;

// Money to the cent as a double, so the dump writes 42.4 and not a float's 42.400001525878906.
double Cents(float amount) {
    // Rounding to whole cents first and dividing as a double is what keeps the float's stray
    // digits out: 42.4 becomes 4240 and then 42.4.
    return static_cast<double>(PaymentRules::ToCents(amount)) / 100.0;
}

WorldState::Json DaysSection(Engine&) {
    WorldState::Json list = WorldState::Json::array();
    // With no log in the scene the dump still gets its section, as an empty list.
    const DayLog* log = DayLog::Instance.Get();
    if (!log) return list;
    for (const DaySummary& d : log->days)
        list.push_back({{"day", d.day},
                        {"served", d.served},
                        {"income", Cents(d.income)},
                        {"supplyCost", Cents(d.supplyCost)},
                        {"otherCost", Cents(d.otherCost)},
                        {"profit", Cents(d.profit)},
                        {"cashStart", Cents(d.cashStart)},
                        {"cashEnd", Cents(d.cashEnd)},
                        {"unitsStart", d.unitsStart},
                        {"unitsDelivered", d.unitsDelivered},
                        {"unitsSold", d.unitsSold},
                        {"unitsDiscarded", d.unitsDiscarded},
                        {"unitsMade", d.unitsMade},
                        {"unitsEnd", d.unitsEnd}});
    return list;
}

// Registers the section while the program's statics are being set up. Only the call matters; the
// constant exists to make it happen.
[[maybe_unused]] const bool kDaysReported = WorldState::Add("days", DaysSection);

int CurrentDay() {
    // The stored count is of days already ended, so a stored 3 means that day 4 is under way.
    return core::StoredValue::Int("daycount", 0) + 1;
}

long long CashNowCents() {
    return PaymentRules::ToCents(core::StoredValue::Float("cash", 0));
}

// A count read back from the store: a whole number within 0 and kMostUnits, else nothing.
bool ReadCount(const nlohmann::json& record, const char* field, int& into) {
    // On failure the target keeps its value. The number is checked as a long long before it is
    // narrowed, so an oversized one is refused and not wrapped into a plausible int.
    const auto it = record.find(field);
    if (it == record.end() || !it->is_number_integer()) return false;
    const auto value = it->get<long long>();
    if (value < 0 || value > kMostUnits) return false;
    into = static_cast<int>(value);
    return true;
}

}  // namespace

void DayLog::Awake() {
    Instance = this;
}

void DayLog::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void DayLog::Start() {
    // The log comes on with the store, once the save has been prepared and the store loaded.
    Invoke([this] { Today(); }, kOpenDelay);
}

const DayLog::Ledger& DayLog::Today() {
    // Opens on first use, so goods that move before the delayed call in Start are still counted.
    // The reference is to the live ledger and changes with later counts.
    if (!open_) Open();
    return ledger_;
}

void DayLog::Open() {
    open_ = true;
    const std::string stored = Prefs::Current().GetString(kLedgerKey);
    if (!stored.empty()) {
        // Exceptions are switched off for this parse: broken text gives a value that is not an
        // object, which fails the check below.
        const nlohmann::json record = nlohmann::json::parse(stored, nullptr, false);
        Ledger read;
        bool whole = record.is_object() && ReadCount(record, "day", read.day) &&
                           record.contains("cashStartCents") && record["cashStartCents"].is_number_integer() &&
                           ReadCount(record, "unitsStart", read.unitsStart) &&
                           ReadCount(record, "unitsDelivered", read.unitsDelivered) &&
                           ReadCount(record, "unitsSold", read.unitsSold) &&
                           ReadCount(record, "unitsDiscarded", read.unitsDiscarded);
        // A ledger written before the cart made goods has no "unitsMade": none were made.
        if (whole && record.contains("unitsMade") && !ReadCount(record, "unitsMade", read.unitsMade)) whole = false;
        if (whole) read.cashStartCents = record["cashStartCents"].get<long long>();
        // A ledger for day 4 is resumed only while the stored day count is 3. One that reads well
        // but belongs to another day is replaced without a warning.
        if (whole && read.day == CurrentDay()) {
            ledger_ = read;
            return;
        }
        if (!whole) Log::Warning("The day's ledger in the settings store cannot be read; day {} opens as the store is now", CurrentDay());
    }
    // Six values are given for seven fields; unitsMade comes last and keeps its default of 0.
    ledger_ = Ledger{CurrentDay(), CashNowCents(), UnitsInStore(engine()), 0, 0, 0};
    Save();
}

void DayLog::Save() const {
    // Open looks for these same names, and a missing one other than unitsMade makes it discard the
    // ledger.
    const nlohmann::json record = {{"day", ledger_.day},
                                   {"cashStartCents", ledger_.cashStartCents},
                                   {"unitsStart", ledger_.unitsStart},
                                   {"unitsDelivered", ledger_.unitsDelivered},
                                   {"unitsSold", ledger_.unitsSold},
                                   {"unitsDiscarded", ledger_.unitsDiscarded},
                                   {"unitsMade", ledger_.unitsMade}};
    Prefs::Current().SetString(kLedgerKey, record.dump());
}

// The member pointer picks which count grows, so all four public calls share the same opening and
// saving. With 5 units sold so far, a call for 3 stores 8. Zero and negative amounts are ignored.
void DayLog::Count(int Ledger::*count, int units) {
    if (units <= 0) return;
    if (DayLog* log = Instance.Get()) {
        // The ledger must be open before the addition; otherwise a later Open would overwrite what
        // was just counted.
        log->Today();
        log->ledger_.*count += units;
        log->Save();
    }
}

void DayLog::UnitsSold(int units) {
    Count(&Ledger::unitsSold, units);
}

void DayLog::UnitsDelivered(int units) {
    Count(&Ledger::unitsDelivered, units);
}

void DayLog::UnitsDiscarded(int units) {
    Count(&Ledger::unitsDiscarded, units);
}

void DayLog::UnitsMade(int units) {
    Count(&Ledger::unitsMade, units);
}

// Adds up the places a unit can be. Each unit must be found in just one of them, or the day's
// goods will not balance.
int DayLog::UnitsInStore(Engine& engine) {
    int units = 0;
    // A negative count adds nothing, so it cannot cancel out the stock of another shelf.
    for (const auto* shelf : engine.FindObjectsOfType<shopfloor::ShelfDetails>(true))
        units += std::max(0, shelf->shelfData.ItemCount);
    for (const auto* box : engine.FindObjectsOfType<shopfloor::InteractableObject>(true)) {
        // A box on its way into the trash can is thrown away already.
        if (box->isFurniture || box->Trashing() || box->gameObject().IsDestroyed()) continue;
        // A box with no goods counter adds nothing.
        if (const auto* goods = box->objectCountinBox.Get()) units += std::max(0, goods->itemCount);
    }
    // Goods a customer has taken but not paid for are on no shelf and not yet sold, so they are
    // counted here.
    for (const auto* npc : engine.FindObjectsOfType<customers::NPC_Controller>())
        if (npc->gameObject().ActiveInHierarchy()) units += npc->UnpaidUnits();
    for (const auto* cart : engine.FindObjectsOfType<customers::CottonCandyManager>(true))
        units += cart->CandiesInMachine() + cart->ReadyCandies();
    return units;
}

const DaySummary& DayLog::EndDay() {
    // This is a reference to the live ledger, so its counts must be copied into the summary before
    // the ledger is replaced further down.
    const Ledger& today = Today();
    DaySummary d;
    d.day = CurrentDay();
    d.served = core::StoredValue::Int("totalCustomersEntertained", 0);
    d.income = core::StoredValue::Float("oneDayIncome", 0);
    d.supplyCost = core::StoredValue::Float("supplyCost", 0);
    d.otherCost = core::StoredValue::Float("othercost", 0);
    d.profit = core::StoredValue::Float("totalProfitOneDay", 0);
    d.cashStart = PaymentRules::FromCents(today.cashStartCents);
    d.cashEnd = core::StoredValue::Float("cash", 0);
    d.unitsStart = today.unitsStart;
    d.unitsDelivered = today.unitsDelivered;
    d.unitsSold = today.unitsSold;
    d.unitsDiscarded = today.unitsDiscarded;
    d.unitsMade = today.unitsMade;
    // Counted afresh from the scene and not worked out from the ledger, which is what gives
    // GoodsConserved something to compare.
    d.unitsEnd = UnitsInStore(engine());
    if (const auto* game = core::GameManager::Instance.Get()) d.shopLevel = game->shopLevelNo;
    days.push_back(d);
    // The next day opens with what this one ended with.
    ledger_ = Ledger{d.day + 1, PaymentRules::ToCents(d.cashEnd), d.unitsEnd, 0, 0, 0};
    Save();
    Log::Info("{}", Line(d));
    // A failed check is only logged; the summary is kept as it is and the next day still opens.
    if (!MoneyConserved(d)) Log::Error("Day {}: the cash does not add up to the day's figures", d.day);
    if (!GoodsConserved(d)) Log::Error("Day {}: the goods do not add up to the day's deliveries and sales", d.day);
    // The reference points into the vector, so it holds only until another day is added.
    return days.back();
}

// Compared in whole cents, since float sums could differ by a fraction. A start of 100.00, income
// 42.40, supplies 10.00 and other costs 2.40 give 10000 + 4240 - 1000 - 240 = 13000, so the day
// must end with 130.00.
bool DayLog::MoneyConserved(const DaySummary& d) {
    using C = customers::Cents;
    auto c = [](float v) -> C { return PaymentRules::ToCents(v); };
    return c(d.cashEnd) == c(d.cashStart) + c(d.income) - c(d.supplyCost) - c(d.otherCost);
}

// With 200 units at the start, 30 delivered, 1 made, 45 sold and 6 thrown away, the day must end
// with 180.
bool DayLog::GoodsConserved(const DaySummary& d) {
    return d.unitsEnd == d.unitsStart + d.unitsDelivered + d.unitsMade - d.unitsSold - d.unitsDiscarded;
}

std::string DayLog::Line(const DaySummary& d) {
    // Only a day the cart made goods on names them, so the usual day reads as it always has.
    const std::string made = d.unitsMade > 0 ? fmt::format(" + {} made", d.unitsMade) : std::string();
    // The goods part is written as a sum that can be checked by eye: units 200 + 30 delivered + 1
    // made - 45 sold - 6 thrown = 180.
    return fmt::format("Day {}: {} customers served, {} units sold, income {}, supplies {}, other costs {}, "
                       "profit {}, cash {} -> {}, units {} + {} delivered{} - {} sold - {} thrown = {}, shop level {}",
                       d.day, d.served, d.unitsSold, Money::Format(d.income), Money::Format(d.supplyCost),
                       Money::Format(d.otherCost), Money::Format(d.profit), Money::Format(d.cashStart),
                       Money::Format(d.cashEnd), d.unitsStart, d.unitsDelivered, made, d.unitsSold,
                       d.unitsDiscarded, d.unitsEnd, d.shopLevel);
}

}  // namespace day

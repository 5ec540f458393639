/*
 * Keeps a summary of each day ended in this run and gives the list to the world dump. Units sold
 * add up in the live log through UnitsSold until EndDay takes them, reads the other figures from
 * the settings store, appends the summary and resets both running values for the next day. EndDay
 * has to run before the clock's StartDay, which deletes the report figures and raises the day
 * count read here.
 */
#include "day/DayLog.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/StoredValue.h"
#include "customers/PaymentRules.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/WorldState.h"

namespace day {

using namespace platform;
using customers::PaymentRules;

Ref<DayLog> DayLog::Instance;

namespace {

WorldState::Json DaysSection(Engine&) {
    WorldState::Json list = WorldState::Json::array();
    const DayLog* log = DayLog::Instance.Get();
    if (!log) return list;
    auto cents = [](float v) { return PaymentRules::FromCents(PaymentRules::ToCents(v)); };
    for (const DaySummary& d : log->days)
        list.push_back({{"day", d.day},
                        {"served", d.served},
                        {"income", cents(d.income)},
                        {"supplyCost", cents(d.supplyCost)},
                        {"otherCost", cents(d.otherCost)},
                        {"profit", cents(d.profit)},
                        {"cashStart", cents(d.cashStart)},
                        {"cashEnd", cents(d.cashEnd)},
                        {"unitsSold", d.unitsSold}});
    return list;
}

// Initializing this constant is what registers the section; nothing reads its value.
[[maybe_unused]] const bool kDaysReported = WorldState::Add("days", DaysSection);

}  // namespace

void DayLog::Awake() {
    Instance = this;
}

void DayLog::OnDestroy() {
    // A later log may already have taken Instance, and that one must stay published.
    if (Instance.Get() == this) Instance = nullptr;
}

void DayLog::Start() {
    // The log comes on with the store, after the save has been prepared.
    cashAtDayStart = core::StoredValue::Float("cash", 0);
}

void DayLog::UnitsSold(int units) {
    if (DayLog* log = Instance.Get()) log->unitsSoldToday += units;
}

// The returned reference points into days, so it holds only until the next call appends and may
// move the vector's storage.
const DaySummary& DayLog::EndDay() {
    DaySummary d;
    // The stored count is 0 during the first day, hence the added 1.
    d.day = core::StoredValue::Int("daycount", 0) + 1;
    d.served = core::StoredValue::Int("totalCustomersEntertained", 0);
    d.income = core::StoredValue::Float("oneDayIncome", 0);
    d.supplyCost = core::StoredValue::Float("supplyCost", 0);
    d.otherCost = core::StoredValue::Float("othercost", 0);
    d.profit = core::StoredValue::Float("totalProfitOneDay", 0);
    d.cashStart = cashAtDayStart;
    d.cashEnd = core::StoredValue::Float("cash", 0);
    d.unitsSold = unitsSoldToday;
    if (const auto* game = core::GameManager::Instance.Get()) d.shopLevel = game->shopLevelNo;
    days.push_back(d);
    cashAtDayStart = d.cashEnd;
    unitsSoldToday = 0;
    Log::Info("{}", Line(d));
    if (!MoneyConserved(d)) Log::Error("Day {}: the cash does not add up to the day's figures", d.day);
    return days.back();
}

// Compared in whole cents, since float sums can differ in their last digits: 100.00 + 50.25 -
// 20.00 - 5.25 becomes 10000 + 5025 - 2000 - 525 = 12500, so a cashEnd of 125.00 passes.
bool DayLog::MoneyConserved(const DaySummary& d) {
    using C = customers::Cents;
    auto c = [](float v) -> C { return PaymentRules::ToCents(v); };
    return c(d.cashEnd) == c(d.cashStart) + c(d.income) - c(d.supplyCost) - c(d.otherCost);
}

std::string DayLog::Line(const DaySummary& d) {
    return fmt::format("Day {}: {} customers served, {} units sold, income {}, supplies {}, other costs {}, "
                       "profit {}, cash {} -> {}, shop level {}",
                       d.day, d.served, d.unitsSold, Money::Format(d.income), Money::Format(d.supplyCost),
                       Money::Format(d.otherCost), Money::Format(d.profit), Money::Format(d.cashStart),
                       Money::Format(d.cashEnd), d.shopLevel);
}

}  // namespace day

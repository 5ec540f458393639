/*
 * Plays whole working days by turning what the world state shows into short script texts and
 * running them through the harness. A day is a loop of single looks at the counter: each look does
 * one thing or lets a little game time pass, until the end-day control is offered; then the report
 * is closed and the day's figures are checked. Failures are added up from call to call, and a
 * count above zero ends the loops over looks and days.
 */
#include "runner/DayBot.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/ContentFolder.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/UiSystem.h"
#include "platform/WorldState.h"
#include "runner/Script.h"

namespace runner {

using platform::Log;

namespace {

// The counter has sixteen slots, filled first to last; a freed slot takes the next unit.
constexpr int kCounterSlots = 16;

struct Piece {
    int cents;
    const char* button;
};
// Largest first, since ChangePresses walks the table once from the top; the one-cent piece at the
// end lets it pay out any amount exactly.
constexpr Piece kDrawer[] = {{5000, "Cash50"}, {2000, "Cash20"}, {1000, "Cash10"}, {500, "Cash5"},
                             {100, "Cash1"},   {50, "Coin50"},   {25, "Coin25"},   {10, "Coin10"},
                             {5, "Coin5"},     {1, "Coin1"}};

int Cents(const DayBot::Json& value) {
    // Rounded, not cut off: 0.29 times 100 is a hair under 29 as a double and would be cut to 28.
    // What is not a number counts as 0.
    return value.is_number() ? static_cast<int>(std::llround(value.get<double>() * 100)) : 0;
}

std::string Money(const DayBot::Json& value) {
    return platform::Money::Format(static_cast<float>(Cents(value)) / 100.0f);
}

}  // namespace

std::vector<std::string> DayBot::ChangePresses(int cents) {
    std::vector<std::string> presses;
    // Takes each piece as often as it fits: 1890 gives Cash10, Cash5, three times Cash1, Coin50,
    // Coin25, Coin10 and Coin5. Zero or less gives no presses.
    for (const Piece& piece : kDrawer)
        for (; cents >= piece.cents; cents -= piece.cents) presses.emplace_back(piece.button);
    return presses;
}

std::vector<std::string> DayBot::CardPresses(int cents) {
    std::vector<std::string> presses;
    // The two-digit cents keep their zero: 1205 is typed as 12.05, where a plain number would give
    // 12.5.
    for (char c : fmt::format("{}.{:02}", cents / 100, cents % 100))
        presses.push_back(c == '.' ? std::string("KeyPoint") : std::string("Key") + c);
    return presses;
}

std::string DayBot::SummaryLine(const Json& day, int shopLevel) {
    return fmt::format("Day {}: {} customers served, income {}, profit {}, cash {}, shop level {}",
                       day.value("day", 0), day.value("served", 0), Money(day["income"]), Money(day["profit"]),
                       Money(day["cashEnd"]), shopLevel);
}

bool DayBot::DayAddsUp(const Json& day) {
    // Compared as whole cents, because sums of money in floating point can differ in their last
    // bits when the amounts agree.
    return Cents(day["cashEnd"]) ==
           Cents(day["cashStart"]) + Cents(day["income"]) - Cents(day["supplyCost"]) - Cents(day["otherCost"]);
}

int DayBot::PlayLines(const std::string& lines) {
    ScriptError error{};
    const auto script = Script::Parse(lines, &error);
    if (!script) {
        Log::Error("days bot: {} (line {}: {})", error.message, error.line, lines);
        return 1;
    }
    return harness_.Play(*script);
}

int DayBot::PlayFile(const char* file) {
    const std::string path = platform::ContentFolder::File(file).string();
    ScriptError error{};
    const auto script = Script::Load(path, &error);
    if (!script) {
        Log::Error("{}:{}: {}", path, error.line, error.message);
        return 1;
    }
    return harness_.Play(*script);
}

int DayBot::PressAll(const std::vector<std::string>& names, const char* gap) {
    std::string lines;
    for (const std::string& name : names) lines += "press " + name + "\nwait " + gap + "\n";
    return PlayLines(lines);
}

bool DayBot::Shown(const char* element) const {
    const auto* ui = platform::UiSystem::Current();
    return ui && ui->FindElement(element) != nullptr;
}

int DayBot::ServeStep() {
    const Json counter = platform::WorldState::SectionOf(harness_.engine(), "counter");
    if (!counter.is_object() || counter["customer"].is_null()) {
        // Game time has to pass on an idle look too, or PlayDay would see the same world for ever
        // and not reach its time limit.
        harness_.StepFor(kLookSeconds);
        return 0;
    }
    // A level reached holds the counter until its panel is closed; the bot looks for it when
    // there is someone to serve (the interface is searched by name, which costs a walk over it).
    if (Shown("ClaimRewardBtn")) return PlayLines("press ClaimRewardBtn\nwait 0.5\n");
    // Goods on the counter go before payment. The count scanned so far gives the next slot: after
    // 16 units, 16 % 16 is slot 0 again.
    if (counter.value("onCounter", 0) > 0) {
        // The 0.2 s scan lock has passed by the next tap.
        const int slot = counter.value("scanned", 0) % kCounterSlots;
        return PlayLines(fmt::format("tap-object CounterSlot{}\nwait 0.25\n", slot));
    }
    const Json& payment = counter["payment"];
    if (payment == "cash") {
        const std::string customer = counter["customer"];
        if (!counter.value("drawerOpen", false)) {
            // Once its change is confirmed the customer takes it and the bag: nothing to tap.
            if (customer == paidCustomer_) {
                harness_.StepFor(kLookSeconds);
                return 0;
            }
            return TapIfShown("CustomerCash");
        }
        // With 7.35 due and 2.00 given, 735 - 200 leaves 535 cents: Cash5, Coin25, Coin10. With
        // nothing left, only the confirm is pressed.
        const int due = Cents(counter["due"]) - Cents(counter["given"]);
        int failures = PressAll(ChangePresses(due), "0.1");
        // Remembered so that a later look, with the drawer closed and the payment still offered,
        // waits instead of tapping for the cash again.
        paidCustomer_ = customer;
        return failures + PlayLines("press CashConfirm\nwait 0.5\n");
    }
    if (payment == "card") {
        if (!Shown("CardTerminal")) return TapIfShown("CustomerCard");
        int failures = PlayLines("press KeyClear\n");
        failures += PressAll(CardPresses(Cents(counter["bill"])), "0.05");
        return failures + PlayLines("press KeyOk\nwait 0.5\n");
    }
    // The customer reaches for its money, or has paid and picks up its bag.
    harness_.StepFor(kLookSeconds);
    return 0;
}

int DayBot::TapIfShown(const char* object) {
    // The payment stays offered until the sale is done; the note or card lies there only until
    // it is taken.
    if (!harness_.engine().Find(object)) {
        harness_.StepFor(kLookSeconds);
        return 0;
    }
    return PlayLines(fmt::format("tap-object {}\nwait 0.2\n", object));
}

bool DayBot::DayOverAndStoreEmpty() {
    return harness_.prefs().GetInt("dayTimeOut") == 1 && Shown("EndDayBtn");
}

int DayBot::EndDay() {
    // The report counts its figures up for three seconds before the bot goes on.
    int failures = PlayLines("press EndDayBtn\nwait 3.5\nexpect ui DayEndPanel visible\n");
    const Json days = platform::WorldState::SectionOf(harness_.engine(), "days");
    // Counted before the report is continued, as the check below wants exactly one more; a missing
    // section counts as 0 and must then hold 1 day.
    const size_t before = days.is_array() ? days.size() : 0;
    failures += PlayLines("press DayEndContinueBtn\nwait 1\nexpect ui DayEndPanel hidden\n");
    const Json after = platform::WorldState::SectionOf(harness_.engine(), "days");
    if (!after.is_array() || after.size() != before + 1) {
        Log::Error("days bot: continuing the report kept no summary of the day");
        return failures + 1;
    }
    const Json& day = after.back();
    summaries_.push_back(SummaryLine(day, harness_.prefs().GetInt("shopLevel")));
    if (!DayAddsUp(day)) {
        Log::Error("days bot: day {}: the cash does not add up to the day's figures", day.value("day", 0));
        ++failures;
    }
    return failures;
}

int DayBot::PlayFirstMorning() {
    return PlayFile(kDaysBotFile);
}

int DayBot::PlayDay(bool restock) {
    int failures = restock ? PlayFile(kDaysRestockBotFile) : 0;
    failures += PlayFile(kDaysMorningBotFile);
    // Taken after the morning scripts, so their time does not count towards kMaxDaySeconds.
    const double started = harness_.engine().time.gameTime;
    while (failures == 0 && !DayOverAndStoreEmpty()) {
        if (harness_.engine().time.gameTime - started > kMaxDaySeconds) {
            Log::Error("days bot: the day did not end within {} game seconds", kMaxDaySeconds);
            return failures + 1;
        }
        failures += ServeStep();
    }
    if (failures) return failures;
    if (Shown("LeaveCheckoutBtn")) failures += PlayLines("press LeaveCheckoutBtn\nwait 1.5\n");
    return failures + EndDay();
}

int DayBot::PlayDays(int days) {
    int failures = PlayFirstMorning();
    // The first day sells what PlayFirstMorning put on the shelves; only later ones restock. After
    // a failed morning, or with 0 days, no day is played.
    for (int d = 0; d < days && failures == 0 && !harness_.engine().QuitRequested(); ++d) failures += PlayDay(d > 0);
    return failures;
}

}  // namespace runner

#include "runner/PlayerBot.h"

#include <cmath>
#include <cstdio>
#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "platform/WorldState.h"
#include "runner/Script.h"
#include "runner/WorldDump.h"

namespace runner {

using platform::Log;

namespace {

struct Piece {
    int cents;
    const char* button;
};
constexpr Piece kDrawer[] = {{5000, "Cash50"}, {2000, "Cash20"}, {1000, "Cash10"}, {500, "Cash5"},
                             {100, "Cash1"},   {50, "Coin50"},   {25, "Coin25"},   {10, "Coin10"},
                             {5, "Coin5"},     {1, "Coin1"}};

std::string Money(const PlayerBot::Json& value) {
    return platform::Money::Format(static_cast<float>(PlayerBot::Cents(value)) / 100.0f);
}

}  // namespace

// --- what the bot knows without looking ---

std::vector<std::string> PlayerBot::ChangePresses(int cents) {
    std::vector<std::string> presses;
    for (const Piece& piece : kDrawer)
        for (; cents >= piece.cents; cents -= piece.cents) presses.emplace_back(piece.button);
    return presses;
}

std::string PlayerBot::NextPiece(int cents, const std::set<std::string>& refused) {
    for (const Piece& piece : kDrawer)
        if (piece.cents <= cents && !refused.count(piece.button)) return piece.button;
    return {};
}

std::vector<std::string> PlayerBot::CardPresses(int cents) {
    std::vector<std::string> presses;
    for (char c : fmt::format("{}.{:02}", cents / 100, cents % 100))
        presses.push_back(c == '.' ? std::string("KeyPoint") : std::string("Key") + c);
    return presses;
}

std::string PlayerBot::SummaryLine(const Json& day, int shopLevel) {
    return fmt::format("Day {}: {} customers served, income {}, profit {}, cash {}, shop level {}",
                       Number(day, "day", 0), Number(day, "served", 0), Money(Field(day, "income")), Money(Field(day, "profit")),
                       Money(Field(day, "cashEnd")), shopLevel);
}

bool PlayerBot::DayAddsUp(const Json& day) {
    return Cents(Field(day, "cashEnd")) ==
           Cents(Field(day, "cashStart")) + Cents(Field(day, "income")) - Cents(Field(day, "supplyCost")) - Cents(Field(day, "otherCost"));
}

bool PlayerBot::GoodsAddUp(const Json& day) {
    auto units = [&](const char* field) { return Number(day, field, -1); };
    return units("unitsStart") >= 0 && units("unitsEnd") >= 0 &&
           units("unitsEnd") ==
               units("unitsStart") + units("unitsDelivered") + Number(day, "unitsMade", 0) - units("unitsSold") -
                   units("unitsDiscarded");
}

int PlayerBot::Cents(const Json& value) {
    return value.is_number() ? static_cast<int>(std::llround(value.get<double>() * 100)) : 0;
}

std::string PlayerBot::Text(const Json& entry, const char* field) {
    if (!entry.is_object()) return {};
    const auto it = entry.find(field);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const PlayerBot::Json& PlayerBot::Field(const Json& entry, const char* field) {
    static const Json kNothing;
    if (!entry.is_object()) return kNothing;
    const auto it = entry.find(field);
    return it != entry.end() ? *it : kNothing;
}

int PlayerBot::Number(const Json& entry, const char* field, int fallback) {
    if (!entry.is_object()) return fallback;
    const auto it = entry.find(field);
    return it != entry.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool PlayerBot::Flag(const Json& entry, const char* field) {
    if (!entry.is_object()) return false;
    const auto it = entry.find(field);
    return it != entry.end() && it->is_boolean() && it->get<bool>();
}

int PlayerBot::ClockMinutes(const Json& clock) {
    if (!clock.is_string()) return -1;
    int hours = 0, minutes = 0;
    char half[3] = {};
    if (std::sscanf(clock.get_ref<const std::string&>().c_str(), "%2d:%2d %2s", &hours, &minutes, half) != 3)
        return -1;
    if (hours < 1 || hours > 12 || minutes < 0 || minutes > 59) return -1;
    const std::string h = half;
    if (h != "AM" && h != "PM") return -1;
    return (hours % 12 + (h == "PM" ? 12 : 0)) * 60 + minutes;
}

// --- eyes ---

PlayerBot::Json PlayerBot::Section(const char* name) const {
    return platform::WorldState::SectionOf(harness_.engine(), name);
}

PlayerBot::Json PlayerBot::WorldField(const char* name) const {
    return WorldDump::Field(harness_.engine(), harness_.prefs(), name);
}

bool PlayerBot::Shown(const std::string& element) const {
    const auto* ui = platform::UiSystem::Current();
    return ui && ui->IsShown(element);
}

bool PlayerBot::CanPress(const std::string& element) const {
    const auto* ui = platform::UiSystem::Current();
    return ui && ui->CanPress(element);
}

bool PlayerBot::InScene(const std::string& object) const {
    return harness_.engine().Find(object) != nullptr;
}

const PlayerBot::Json* PlayerBot::HeldBox(const Json& boxes) const {
    for (const Json& box : boxes)
        if (Flag(box, "held")) return &box;
    return nullptr;
}

// --- hands ---

bool PlayerBot::Play(const std::string& lines) {
    ScriptError error{};
    const auto script = Script::Parse(lines, &error);
    if (!script) {
        Log::Error("player bot: {} (line {}: {})", error.message, error.line, lines);
        ++failures_;
        return false;
    }
    const int failed = harness_.Play(*script);
    failures_ += failed;
    return failed == 0;
}

bool PlayerBot::Press(const std::string& element, double wait) {
    return Play(fmt::format("press {}\nwait {}\n", element, wait));
}

bool PlayerBot::GoTo(const std::string& object) {
    return Play(fmt::format("walk-to {0}\naim {0}\nwait 0.3\n", object));
}

std::string PlayerBot::TextOf(const std::string& element) const {
    const auto* ui = platform::UiSystem::Current();
    platform::GameObject* found = ui ? ui->FindElement(element) : nullptr;
    const auto* text = found ? found->GetComponent<platform::Text>() : nullptr;
    return text ? text->text : "";
}

bool PlayerBot::VideoReady() const {
    const Json ads = Section("ads");
    for (const Json& placement : Field(ads, "placements"))
        if (Text(placement, "name") == "Rewarded") return Flag(placement, "loaded");
    return false;
}

bool PlayerBot::SitThroughAd() {
    if (!Shown("AdScreen")) return false;
    // An ad stays on screen until the player closes it; a minute is far beyond any of them.
    for (int look = 0; look < 120 && Shown("AdScreen"); ++look) {
        if (CanPress("AdSkipButton"))
            Press("AdSkipButton", 0.5);
        else if (TextOf("AdCountdown") == "Reward earned")
            Press("AdCloseButton", 0.5);
        else
            Idle(0.5);
    }
    if (Shown("AdScreen")) Stuck("an ad stayed on screen for a minute");
    return true;
}

bool PlayerBot::WatchVideoFor(const std::string& offerButton) {
    if (!VideoReady() || !CanPress(offerButton)) return false;
    Press(offerButton, 0.5);
    return SitThroughAd();
}

void PlayerBot::Idle(double seconds) {
    harness_.StepFor(seconds);
}

void PlayerBot::Stuck(const std::string& why) {
    Log::Error("player bot: cannot go on: {}", why);
    ++failures_;
}

// --- the loop ---

int PlayerBot::PlayDays(int days) {
    // The game starts in its first scene and comes to the shop through the splash.
    const bool started = harness_.StepUntil(
        [&] { return harness_.engine().ActiveScene() == "level0" && !Shown("LoadingPanel") && Section("counter").is_object(); },
        kMaxStartSeconds);
    if (!started) {
        Stuck(fmt::format("the shop did not come up within {} s", kMaxStartSeconds));
        return failures_;
    }
    dayStarted_ = harness_.engine().time.realTime;
    const int target = daysEnded_ + days;
    while (failures_ == 0 && daysEnded_ < target && !harness_.engine().QuitRequested()) {
        if (harness_.engine().time.realTime - dayStarted_ > kMaxDaySeconds) {
            const Json lists = Section("customerLists");
            Stuck(fmt::format("the day did not end within {} game seconds (clock {}, customers {})", kMaxDaySeconds,
                              WorldField("clock").dump(), lists.dump()));
            break;
        }
        Step();
    }
    return failures_;
}

void PlayerBot::Step() {
    // Waiting at the counter for the next customer, the bot watches the counter and looks
    // around the store only now and then.
    const Json counter = Section("counter");
    // Real time: the game's stands still while an ad is on screen.
    const double now = harness_.engine().time.realTime;
    if (Flag(counter, "playerAtCounter") && Field(counter, "customer").is_null() && now - lastLook_ < kQuietLookSeconds) {
        Idle();
        return;
    }
    lastLook_ = now;
    if (SitThroughAd()) return;
    // In the counter view only the level-up panel comes up; elsewhere any panel may be in the way.
    if (Flag(counter, "playerAtCounter") && !Field(counter, "customer").is_null()) {
        if (CanPress("ClaimRewardBtn")) {
            Press("ClaimRewardBtn", 0.5);
            return;
        }
        if (ServeStep()) return;
    }
    if (ClosePanels()) return;
    if (TutorialRuns()) {
        if (!TutorialStep()) Idle();
        return;
    }
    if (AtCounter() && ServeStep()) return;
    if (Shown("EndDayBtn")) {
        EndDay();
        return;
    }
    // A box in the hands is dealt with first: the counter is entered with empty hands.
    if (HandleHeldBox()) return;
    // Shelving and ordering wait while someone is waiting to pay, unless a cashier serves.
    if (!CustomerWaits() && (ClaimDailyReward() || SpinWheel() || WorkCart() || HireStaff() || CallDelivery() ||
                             Chores() || Morning()))
        return;
    if (!AtCounter() && !CashierOnDuty() && TakeCounter()) return;
    Idle();
}

bool PlayerBot::ClosePanels() {
    // A level reached: its panel holds the counter until Continue closes it.
    if (CanPress("ClaimRewardBtn")) return Press("ClaimRewardBtn", 0.5);
    // The price panel opens by itself on a product's first unit: the offered price is kept.
    if (CanPress("ConfirmButton")) return Press("ConfirmButton", 0.5);
    // The naming panel of a store without a name: the offered name is kept.
    if (CanPress("SaveShopNameBtn")) return Press("SaveShopNameBtn", 0.3);
    // Offers the game opens when cash or energy run short: the bot plays on without them.
    for (const char* close : {"CloseCashOffer", "CloseEnergyOffer"})
        if (CanPress(close)) return Press(close, 0.3);
    return false;
}

bool PlayerBot::CustomerWaits() const {
    // A cashier on duty serves them.
    if (CashierOnDuty()) return false;
    for (const Json& customer : Section("customers")) {
        const std::string phase = Text(customer, "phase");
        if (phase == "queueing" || phase == "at counter" || phase == "paying") return true;
    }
    return false;
}

// --- the day's end ---

bool PlayerBot::EndDay() {
    if (AtCounter() && CanPress("LeaveCheckoutBtn")) Press("LeaveCheckoutBtn", 1.5);
    // The report counts its figures up for three seconds before the bot goes on.
    if (!Play("press EndDayBtn\nwait 3.5\nexpect ui DayEndPanel visible\n")) return true;
    // The report's video pays 20 cash; a player watches it when one is ready.
    SitThroughAd();
    WatchVideoFor("DayEndVideoBtn");
    const Json before = Section("days");
    const size_t ended = before.is_array() ? before.size() : 0;
    // After the video the report shows its second Next day button in place of the first.
    const char* next = CanPress("DayEndContinueBtn2") ? "DayEndContinueBtn2" : "DayEndContinueBtn";
    if (!Play(fmt::format("press {}\nwait 1\nexpect ui DayEndPanel hidden\n", next))) return true;
    const Json after = Section("days");
    if (!after.is_array() || after.size() != ended + 1) {
        Stuck("continuing the report kept no summary of the day");
        return true;
    }
    const Json& day = after.back();
    summaries_.push_back(SummaryLine(day, harness_.prefs().GetInt("shopLevel")));
    if (!DayAddsUp(day)) Stuck(fmt::format("day {}: the cash does not add up to the day's figures", Number(day, "day", 0)));
    if (!GoodsAddUp(day))
        Stuck(fmt::format("day {}: the goods do not add up: {}", Number(day, "day", 0), day.dump()));
    if (lastDay_.is_object() && Cents(Field(day, "cashStart")) != Cents(Field(lastDay_, "cashEnd")))
        Stuck(fmt::format("day {} began with {} but the day before ended with {}", Number(day, "day", 0),
                          Money(Field(day, "cashStart")), Money(Field(lastDay_, "cashEnd"))));
    if (lastDay_.is_object() && Number(day, "unitsStart", -1) != Number(lastDay_, "unitsEnd", -2))
        Stuck(fmt::format("day {} began with {} units but the day before ended with {}", Number(day, "day", 0),
                          Number(day, "unitsStart", -1), Number(lastDay_, "unitsEnd", -1)));
    lastDay_ = day;
    ++daysEnded_;
    dayStarted_ = harness_.engine().time.realTime;
    unreachable_.clear();
    fullRows_.clear();  // what was full yesterday has been sold from
    lastOrderAttempt_ = -1e9;
    return true;
}

}  // namespace runner

#include "runner/PlayerBot.h"

// The bot and the staff: once a day, in the staff window, it unlocks what its energy allows and
// hires whoever it can afford (cash first, keeping enough back to restock), as a player reading
// the window's buttons would. While a cashier works the counter the bot leaves it to them.
#include <cctype>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/UiSystem.h"

namespace runner {

using platform::Log;

namespace {

// Cash kept back after a hire, so the rows can still be restocked.
constexpr int kCashReserveCents = 15000;
// Energy kept back after a hire made with energy.
constexpr int kEnergyReserve = 10;

// The first number a shown element's text names ("Hire: $200" is 200, "Unlock: 30 energy" 30);
// nullopt when the element is not shown or names none.
std::optional<int> NumberShownOn(const std::string& element) {
    const platform::UiSystem* ui = platform::UiSystem::Current();
    if (!ui) return std::nullopt;
    for (const platform::UiElementInfo& e : ui->VisibleElements()) {
        if (!e.hasText || (e.name != element && e.path.find("/" + element + "/") == std::string::npos)) continue;
        for (size_t i = 0; i < e.text.size(); ++i)
            if (std::isdigit(static_cast<unsigned char>(e.text[i]))) return std::stoi(e.text.substr(i, 9));
    }
    return std::nullopt;
}

}  // namespace

bool PlayerBot::CashierOnDuty() const {
    const Json staff = Section("staff");  // kept: the list below lives in it
    for (const Json& cashier : Field(staff, "cashiers"))
        if (Flag(cashier, "hired")) return true;
    return false;
}

std::set<std::string> PlayerBot::BoxesInOthersHands() const {
    const Json restocker = Field(Section("staff"), "restocker");
    std::set<std::string> boxes;
    for (const char* field : {"box", "throwing"})
        if (const std::string name = Text(restocker, field); !name.empty()) boxes.insert(name);
    if (const std::string name = Text(Field(Section("delivery"), "box"), "name"); !name.empty()) boxes.insert(name);
    return boxes;
}

bool PlayerBot::CallDelivery() {
    if (!CanPress("DeliveryOfferBtn") || !VideoReady()) return false;
    const Json today = WorldField("day");
    const int day = today.is_number_integer() ? today.get<int>() : 0;
    if (day == deliveryRefusedDay_ || Text(Field(Section("delivery"), "character"), "state") != "idle") return false;
    bool bareRow = false;
    for (const Json& row : Section("shelves"))
        if (Number(row, "count", 0) == 0 && Text(row, "kind") != "Cart") bareRow = true;
    if (!bareRow) return false;
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    Press("DeliveryOfferBtn", 0.5);
    // The notice says the character could bring nothing today: the bot stops asking until tomorrow.
    if (Shown("DeliveryNotice")) {
        Log::Info("player bot: the delivery offer brings nothing today ({})", TextOf("DeliveryNotice"));
        deliveryRefusedDay_ = day;
        return true;
    }
    SitThroughAd();
    return true;
}

bool PlayerBot::HireStaff() {
    const Json today = WorldField("day");
    const int day = today.is_number_integer() ? today.get<int>() : 0;
    if (day == staffDay_ || !Section("staff").is_object()) return false;
    staffDay_ = day;
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    if (!CanPress("OpenStaffBtn") || !Press("OpenStaffBtn", 0.3)) return true;
    const Json energyField = WorldField("energy");
    int energy = energyField.is_number_integer() ? energyField.get<int>() : 0;
    int cash = Cents(WorldField("cash"));
    for (const char* who : {"Restocker", "Cashier"}) {
        const std::string unlock = fmt::format("Unlock{}Btn", who);
        if (const auto price = NumberShownOn(unlock); price && CanPress(unlock) && energy >= *price) {
            Log::Info("player bot: unlocks the {} for {} energy", who, *price);
            Press(unlock, 0.3);
            energy -= *price;
        }
        const std::string byCash = fmt::format("Hire{}CashBtn", who), byEnergy = fmt::format("Hire{}EnergyBtn", who);
        if (const auto price = NumberShownOn(byCash); price && CanPress(byCash) && cash >= *price * 100 + kCashReserveCents) {
            Log::Info("player bot: hires the {} for ${}", who, *price);
            Press(byCash, 0.3);
            cash -= *price * 100;
        } else if (const auto energyPrice = NumberShownOn(byEnergy);
                   energyPrice && CanPress(byEnergy) && energy >= *energyPrice + kEnergyReserve) {
            Log::Info("player bot: hires the {} for {} energy", who, *energyPrice);
            Press(byEnergy, 0.3);
            energy -= *energyPrice;
        }
    }
    Press("CloseServices", 0.3);
    return true;
}

}  // namespace runner

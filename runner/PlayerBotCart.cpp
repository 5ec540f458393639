#include "runner/PlayerBot.h"

// The bot at the cotton candy cart: it unlocks the cart once its energy allows, orders a box of
// flavour bottles on the laptop's cotton candy tab when the crate and the machine are bare (the
// box is shelved onto the crate like any other), and, while the store is open and nobody waits
// at the counter, holds the make button until the free serving points carry candies.
#include <fmt/format.h>

#include "platform/Log.h"

namespace runner {

using platform::Log;

namespace {

constexpr int kUnlockEnergy = 50;  // the price the unlock panel asks
constexpr int kEnergyReserve = 10;
constexpr int kCashReserveCents = 15000;  // kept back after a box of bottles, for the rows
// How long the make button is held: two spins of three seconds, and a moment.
constexpr double kHoldSeconds = 6.5;
// The cart is visited at most this often, so the counter and the rows are not left for long.
constexpr double kVisitEverySeconds = 40;
constexpr double kOrderEverySeconds = 120;
constexpr const char* kCartKind = "Cart";

}  // namespace

bool PlayerBot::WorkCart() {
    const Json cart = Section("cottonCandy");
    if (!cart.is_object()) return false;
    if (!Flag(cart, "unlocked")) return UnlockCart();
    return OrderBottles(cart) || MakeCandy(cart);
}

bool PlayerBot::UnlockCart() {
    const Json today = WorldField("day");
    const int day = today.is_number_integer() ? today.get<int>() : 0;
    const Json energy = WorldField("energy");
    if (day == cartDay_ || !energy.is_number_integer() || energy.get<int>() < kUnlockEnergy + kEnergyReserve)
        return false;
    cartDay_ = day;
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    if (!GoTo("CottonCandyCrate") || !CanPress("CottonCandyBtn")) return true;
    Press("CottonCandyBtn", 1);
    if (CanPress("UnlockCottonCandyBtn")) {
        Log::Info("player bot: unlocks the cotton candy cart for {} energy", kUnlockEnergy);
        Press("UnlockCottonCandyBtn", 0.5);
    }
    if (CanPress("CloseCottonCandyUnlock")) Press("CloseCottonCandyUnlock", 0.3);
    if (CanPress("LeaveCottonCandyBtn")) Press("LeaveCottonCandyBtn", 1.5);
    return true;
}

bool PlayerBot::OrderBottles(const Json& cart) {
    if (Number(cart, "bottles", 0) > 0 || !Field(cart, "inMachine").is_null()) return false;
    if (harness_.engine().time.realTime - lastBottleOrder_ < kOrderEverySeconds) return false;
    for (const Json& box : Section("boxes"))
        if (Text(box, "kind") == kCartKind && Number(box, "count", 0) > 0) return false;
    for (const Json& order : Section("orders"))
        if (Text(order, "product").rfind("Candy_", 0) == 0) return false;
    lastBottleOrder_ = harness_.engine().time.realTime;
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    if (!GoTo("LaptopTable") || !CanPress("LaptopBtn")) return true;
    Press("LaptopBtn", 0.5);
    if (CanPress("CottonCandyTabBtn")) Press("CottonCandyTabBtn", 0.5);
    std::vector<ShopCard> bottles;
    for (const ShopCard& card : OrderableCards())
        if (card.kind == kCartKind) bottles.push_back(card);
    const int cash = Cents(WorldField("cash"));
    if (!bottles.empty()) {
        // A different flavour each day, as far as the cash goes.
        const Json today = WorldField("day");
        const size_t day = today.is_number_integer() ? static_cast<size_t>(std::max(0, today.get<int>())) : 0;
        const ShopCard& pick = bottles[day % bottles.size()];
        if (cash >= pick.boxCents + kCashReserveCents) {
            Log::Info("player bot: orders a box of {} for the cotton candy cart", pick.product);
            Press("AddToCart_" + pick.product, 0.1);
        }
    }
    if (CanPress("CloseCottonCandyShop")) Press("CloseCottonCandyShop", 0.3);
    if (CanPress("BuyBtn")) Press("BuyBtn", 0.5);
    if (CanPress("ClearCartBtn")) Press("ClearCartBtn", 0.1);
    if (CanPress("CloseShop")) Press("CloseShop", 0.3);
    return true;
}

bool PlayerBot::MakeCandy(const Json& cart) {
    if (WorldField("shopOpen") != true) return false;
    const int ready = Number(cart, "candiesReady", 0);
    const int free = Number(cart, "servingPoints", 0) - ready;
    const bool sugar = Number(cart, "bottles", 0) > 0 || !Field(cart, "inMachine").is_null();
    // A candy or two waiting is enough for the passers the cart draws in.
    if (!sugar || free <= 0 || ready >= 2) return false;
    if (harness_.engine().time.realTime - lastCartVisit_ < kVisitEverySeconds) return false;
    lastCartVisit_ = harness_.engine().time.realTime;
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    if (!GoTo("CottonCandyCrate") || !CanPress("CottonCandyBtn")) return true;
    Press("CottonCandyBtn", 1.5);
    if (CanPress("MakeCottonCandyBtn")) Play(fmt::format("hold MakeCottonCandyBtn {}\n", kHoldSeconds));
    if (CanPress("LeaveCottonCandyBtn")) Press("LeaveCottonCandyBtn", 1.5);
    Log::Info("player bot: made candy at the cart ({} ready now)",
              Number(Section("cottonCandy"), "candiesReady", 0));
    return true;
}

}  // namespace runner

#include "runner/PlayerBot.h"

// The bot's stock work: boxes carried to the rows that take them, empty boxes into the trash,
// orders on the laptop for the rows that stand bare, the store opened in the morning.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "core/ItemRacktype.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/UiSystem.h"

namespace runner {

using platform::Log;

namespace {

// After a laptop visit that bought nothing, the bot looks again this much later.
constexpr double kOrderRetrySeconds = 60;
// How long the bot waits at the delivery table before it looks around again.
constexpr double kDeliveryWaitSeconds = 2;
// How long the bot waits before it looks again at a store that cannot save.
constexpr double kSaveRetrySeconds = 2;

// "$24.00" as cents; nullopt for any other text.
std::optional<int> PriceCents(const std::string& text) {
    if (text.size() < 2 || text[0] != '$') return std::nullopt;
    char* end = nullptr;
    const double amount = std::strtod(text.c_str() + 1, &end);
    if (end == text.c_str() + 1 || *end != '\0' || !std::isfinite(amount) || amount < 0) return std::nullopt;
    return static_cast<int>(std::llround(amount * 100));
}

// The fixture kind whose card label this is ("Rack  ", "Glass ").
std::optional<std::string> KindOfLabel(const std::string& label) {
    for (int k = 0; k < core::kItemRacktypeCount; ++k) {
        const auto kind = static_cast<core::ItemRacktype>(k);
        if (core::ShortLabel(kind) == label) return std::string(core::ItemRacktypeText(kind));
    }
    return std::nullopt;
}

}  // namespace

std::vector<PlayerBot::ShopCard> PlayerBot::OrderableCards() {
    using Card = ShopCard;
    std::vector<Card> cards;
    const platform::UiSystem* ui = platform::UiSystem::Current();
    if (!ui) return cards;
    std::map<std::string, Card> seen;
    std::set<std::string> locked;
    const std::string prefix = "ProductCard_";
    for (const platform::UiElementInfo& e : ui->VisibleElements()) {
        const size_t at = e.path.find(prefix);
        if (at == std::string::npos) continue;
        const size_t from = at + prefix.size();
        const std::string product = e.path.substr(from, e.path.find('/', from) - from);
        Card& card = seen[product];
        card.product = product;
        if (e.name == "RackLabel" && e.hasText) card.kind = KindOfLabel(e.text).value_or("");
        if (e.name == "LinePrice" && e.hasText) card.boxCents = PriceCents(e.text).value_or(0);
        if (e.name == "LockItem" || e.name == "LockRack" || e.name == "LockCandy") locked.insert(product);
    }
    for (auto& [product, card] : seen)
        if (!locked.count(product) && !card.kind.empty() && card.boxCents > 0 && ui->CanPress("AddToCart_" + product))
            cards.push_back(card);
    return cards;
}

// --- boxes ---

bool PlayerBot::HandleHeldBox() {
    const Json boxes = Section("boxes");
    const Json* held = HeldBox(boxes);
    if (!held) return false;
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    return Number(*held, "count", 0) > 0 ? ShelveHeldBox(*held) : TrashHeldBox();
}

bool PlayerBot::Chores() {
    const Json boxes = Section("boxes");
    const Json shelves = Section("shelves");
    auto fits = [&](const Json& box) {
        for (const Json& row : shelves) {
            if (fullRows_.count(Text(row, "name") + "/" + Text(box, "product"))) continue;
            if (Field(row, "product") == Field(box, "product")) return true;
            if (Field(row, "product").is_null() && Field(row, "kind") == Field(box, "kind")) return true;
        }
        return false;
    };
    // The boxes the restocker or the delivery character have taken on are theirs.
    const std::set<std::string> restockers = BoxesInOthersHands();
    for (const Json& box : boxes) {
        const std::string name = Text(box, "name");
        if (unreachable_.count(name) || !InScene(name) || restockers.count(name)) continue;
        if (Number(box, "count", 0) == 0 || fits(box)) return PickUp(name);
    }
    return false;
}

bool PlayerBot::PickUp(const std::string& box) {
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    const int failuresBefore = failures_;
    if (!Play(fmt::format("walk-to {0}\naim {0}\nwait 0.3\n", box))) {
        // Out of reach (behind furniture, say), or gone meanwhile (the restocker threw it away):
        // the rest of the day goes on without it.
        failures_ = failuresBefore;
        unreachable_.insert(box);
        Log::Warning("player bot: the box '{}' cannot be reached; it stays where it is", box);
        return true;
    }
    if (!CanPress("PickUpBtn")) {
        unreachable_.insert(box);
        // The restocker may have set out for the same box while the bot walked there.
        if (BoxesInOthersHands().count(box))
            Log::Info("player bot: the restocker took the box '{}' first", box);
        else
            Log::Warning("player bot: the box '{}' cannot be picked up from here", box);
        return true;
    }
    return Press("PickUpBtn", 1);
}

bool PlayerBot::ShelveHeldBox(const Json& box) {
    const std::string product = Text(box, "product");
    const Json shelves = Section("shelves");
    // The row that already holds the product first, then a bare row of its kind.
    const Json* target = nullptr;
    for (int pass = 0; pass < 2 && !target; ++pass)
        for (const Json& row : shelves) {
            if (fullRows_.count(Text(row, "name") + "/" + product)) continue;
            const bool takes = pass == 0 ? Field(row, "product") == Field(box, "product")
                                         : Field(row, "product").is_null() && Field(row, "kind") == Field(box, "kind");
            if (takes) {
                target = &row;
                break;
            }
        }
    if (!target) {
        // No row takes it: it goes down by the delivery table for another day.
        Log::Info("player bot: no row takes {} now; the box goes down", product);
        GoTo("DeliveryArea");
        unreachable_.insert(Text(box, "name"));
        return CanPress("ThrowBtn") ? Press("ThrowBtn", 1) : (Idle(0.5), true);
    }
    const std::string row = Text(*target, "name");
    Log::Info("player bot: {} x {} onto {}", Number(box, "count", 0), product, row);
    if (!GoTo(row)) return true;
    if (!CanPress("PlaceBtn")) Log::Info("player bot: no Place button at {}", row);
    // Places unit by unit while the row takes them and the box holds some.
    auto heldUnits = [&] {
        const Json boxes = Section("boxes");
        const Json* held = HeldBox(boxes);
        return held ? Number(*held, "count", 0) : 0;
    };
    for (int placed = 0; placed < 64; ++placed) {
        if (heldUnits() == 0 || !CanPress("PlaceBtn")) break;
        const int before = heldUnits();
        if (!Press("PlaceBtn", 0.2)) return true;
        if (heldUnits() == before) break;
    }
    if (heldUnits() > 0) fullRows_.insert(row + "/" + product);
    // The first unit of a product opens its price panel a moment later.
    Idle(1.3);
    return true;
}

bool PlayerBot::TrashHeldBox() {
    if (!GoTo("TrashCan")) return true;
    if (!CanPress("TrashBtn")) {
        Idle(0.5);
        return true;
    }
    return Press("TrashBtn", 1.5);
}

// --- the laptop ---

bool PlayerBot::OrderForBareRows(bool storeEmpty) {
    if (harness_.engine().time.realTime - lastOrderAttempt_ < kOrderRetrySeconds) return false;
    const Json shelves = Section("shelves"), boxes = Section("boxes"), orders = Section("orders");
    // Rows of each kind that stand bare, less the boxes lying and ordered that will fill them.
    std::map<std::string, int> bare;
    std::set<std::string> stocked;
    for (const Json& row : shelves) {
        if (Number(row, "count", 0) == 0)
            ++bare[Text(row, "kind")];
        else
            stocked.insert(Text(row, "product"));
    }
    for (const Json& box : boxes)
        if (Number(box, "count", 0) > 0 && Field(box, "kind").is_string()) --bare[Field(box, "kind").get<std::string>()];
    int coming = 0;
    for (const Json& order : orders) coming += Number(order, "boxes", 0);
    bare.erase("Cart");  // the cotton candy cart's shelf is worked from the station
    int needed = 0;
    for (const auto& [kind, rows] : bare) needed += std::max(0, rows);
    if (needed == 0 || (coming > 0 && !storeEmpty)) return false;
    if (coming >= needed) return false;
    lastOrderAttempt_ = harness_.engine().time.realTime;
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    if (!GoTo("LaptopTable") || !CanPress("LaptopBtn")) return true;
    Press("LaptopBtn", 0.5);
    std::vector<ShopCard> cards = OrderableCards();
    orderableSeen_ = !cards.empty();
    // Pending orders fill rows of their product's kind.
    for (const Json& order : orders)
        for (const ShopCard& card : cards)
            if (Text(order, "product") == card.product) bare[card.kind] -= Number(order, "boxes", 0);
    std::sort(cards.begin(), cards.end(), [](const ShopCard& a, const ShopCard& b) {
        return a.boxCents != b.boxCents ? a.boxCents < b.boxCents : a.product < b.product;
    });
    const int cash = Cents(WorldField("cash"));
    // What is kept back to order again: the cheapest box, unless the store has nothing to sell.
    const int reserve = storeEmpty || cards.empty() ? 0 : cards.front().boxCents;
    int budget = cash - reserve, spent = 0;
    std::string lines;
    for (auto& [kind, rows] : bare) {
        std::set<std::string> chosen;
        for (int r = 0; r < rows; ++r) {
            // A product not on the shelves yet, else the cheapest of the kind.
            const ShopCard* pick = nullptr;
            for (const ShopCard& card : cards)
                if (card.kind == kind && !chosen.count(card.product) && spent + card.boxCents <= budget &&
                    (!pick || (stocked.count(pick->product) && !stocked.count(card.product))))
                    pick = &card;
            if (!pick) break;
            chosen.insert(pick->product);
            spent += pick->boxCents;
            lines += "press AddToCart_" + pick->product + "\nwait 0.1\n";
        }
    }
    if (lines.empty()) {
        Log::Info("player bot: nothing to order for the bare rows with {} in hand", platform::Money::Format(cash / 100.0f));
        if (storeEmpty) orderableSeen_ = false;
        return Press("CloseShop", 0.3);
    }
    Play(lines);
    Press("BuyBtn", 0.5);
    if (CanPress("CloseShop")) Press("ClearCartBtn", 0.1), Press("CloseShop", 0.3);
    return true;
}

// --- the morning ---

bool PlayerBot::Morning() {
    if (WorldField("shopOpen") == true) return OrderForBareRows(false);
    const int minutes = ClockMinutes(WorldField("clock"));
    // From 9 PM the store stays closed until the next day.
    if (minutes >= 21 * 60 || minutes < 0) return false;
    bool anythingToSell = false;
    for (const Json& row : Section("shelves"))
        if (Number(row, "count", 0) > 0 && Field(row, "kind") != "Cart") anythingToSell = true;
    if (OrderForBareRows(!anythingToSell)) return true;
    if (!anythingToSell) {
        int coming = 0;
        for (const Json& order : Section("orders")) coming += Number(order, "boxes", 0);
        bool boxWithGoods = false;
        for (const Json& box : Section("boxes"))
            if (Number(box, "count", 0) > 0 && !unreachable_.count(Text(box, "name"))) boxWithGoods = true;
        if (coming == 0 && !boxWithGoods && !orderableSeen_) {
            Stuck(fmt::format("no goods on the shelves, none in boxes or on order, and {} buys nothing on the laptop",
                              platform::Money::Format(Cents(WorldField("cash")) / 100.0f)));
            return true;
        }
        if (coming > 0 || boxWithGoods) {
            // The order is on its way: the bot waits for it at the delivery table.
            if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
            Play("walk-to DeliveryArea\n");
            // A video skips the wait when one is ready.
            if (!WatchVideoFor("SpeedUpVideoBtn")) Idle(kDeliveryWaitSeconds);
            return true;
        }
    }
    return OpenStore();
}

bool PlayerBot::OpenStore() {
    if (HeldBox(Section("boxes"))) return false;
    // The game says it cannot save: the store stays closed until it can, so the bot waits.
    if (Shown("SaveFailedNotice")) {
        Idle(kSaveRetrySeconds);
        return true;
    }
    if (AtCounter()) Press("LeaveCheckoutBtn", 1.5);
    if (!GoTo("OpenClosedBoard")) return true;
    if (!CanPress("shopOpenCloseBtn")) {
        Idle(0.5);
        return true;
    }
    Press("shopOpenCloseBtn", 1.1);
    return true;
}

}  // namespace runner

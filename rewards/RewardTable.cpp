/*
 * Reads the calendar's and the wheel's rewards from a JSON text, checking each against the
 * catalogue, and pays a single reward on request. Load reads the file and hands its text to Parse,
 * which goes through ReadRewards and ReadReward; the first problem ends the reading, and no
 * partial table is returned. Grant works on its own later, against the live currency, cart and
 * checkout.
 */
#include "rewards/RewardTable.h"

#include <algorithm>

#include "core/CurrencyManager.h"
#include "core/DataFileReader.h"
#include "core/GameManager.h"
#include "core/PublishedPart.h"
#include "customers/Cashier.h"
#include "customers/CheckoutManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "supply/CartManager.h"

namespace rewards {

using core::DataFileReader;
using Json = DataFileReader::Json;

namespace {

// Fills out from one JSON object. On failure out may be half filled, so the caller must discard
// it. The flag labelled makes the label compulsory.
bool ReadReward(DataFileReader& reader, const Json& entry, const core::Catalogue& catalogue, bool labelled,
                Reward& out) {
    if (!entry.is_object()) return reader.Fail("a reward must be an object");
    std::vector<std::string> goods;
    if (!reader.OnlyFields(entry, {"label", "message", "cash", "energy", "cashier", "furniture", "goods"}) ||
        !reader.String(entry, "label", out.label, labelled) ||
        !reader.String(entry, "message", out.message) || !reader.Int(entry, "cash", out.cash, false) ||
        !reader.Int(entry, "energy", out.energy, false) ||
        !reader.Bool(entry, "cashier", out.cashier, false) ||
        !reader.String(entry, "furniture", out.furniture, false) ||
        !reader.Strings(entry, "goods", goods, false))
        return false;
    if (out.cash < 0 || out.cash > RewardTable::kMostCash)
        return reader.Fail("'cash' must be 0 to " + std::to_string(RewardTable::kMostCash));
    if (out.energy < 0 || out.energy > RewardTable::kMostEnergy)
        return reader.Fail("'energy' must be 0 to " + std::to_string(RewardTable::kMostEnergy));
    // Checked at load time, so that a wrong name shows up as a data error and not when a player
    // claims the reward.
    if (!out.furniture.empty() &&
        std::none_of(catalogue.furniture.begin(), catalogue.furniture.end(),
                     [&](const core::ItemData& piece) { return piece.myName == out.furniture; }))
        return reader.Fail("the catalogue has no furniture '" + out.furniture + "'");
    // A name fails if it is no known item or if the catalogue does not list that item. A name
    // given twice is kept twice, and Grant then delivers two.
    for (const std::string& name : goods) {
        const auto product = core::ItemsNameFromText(name);
        if (!product || std::none_of(catalogue.products.begin(), catalogue.products.end(),
                                     [&](const core::ItemData& item) { return item.itemName == *product; }))
            return reader.Fail("the catalogue has no product '" + name + "'");
        out.goods.push_back(*product);
    }
    // An entry with only a label and a message is an error, since a claim would use up the day or
    // spin for nothing.
    if (out.cash == 0 && out.energy == 0 && !out.cashier && out.furniture.empty() && out.goods.empty())
        return reader.Fail("the reward gives nothing");
    return true;
}

// Demands exactly count entries, because position carries meaning: the index is the day of the
// cycle or the segment of the wheel.
bool ReadRewards(DataFileReader& reader, const Json& document, const char* field, size_t count,
                 const core::Catalogue& catalogue, std::vector<Reward>& out) {
    const Json* list = nullptr;
    if (!reader.Array(document, field, list)) return false;
    if (list->size() != count) {
        reader.SetEntry(field);
        return reader.Fail("there must be " + std::to_string(count) + " rewards");
    }
    for (size_t i = 0; i < list->size(); ++i) {
        // Names the entry for any error that follows, such as "calendar[2]" for the third day.
        reader.SetEntry(std::string(field) + "[" + std::to_string(i) + "]");
        Reward reward;
        // Only wheel rewards need a label; the wheel shows it when it announces the prize.
        if (!ReadReward(reader, (*list)[i], catalogue, std::string_view(field) == "wheel", reward))
            return false;
        out.push_back(std::move(reward));
    }
    return true;
}

// Returns the first cashier not yet hired. Null means that there is no checkout or engine, that
// the counter already has a cashier, or that all of them are hired.
customers::Cashier* FreeCashier() {
    auto* checkout = customers::CheckoutManager::Instance.Get();
    if (!checkout || checkout->isCashierInCounter) return nullptr;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    for (customers::Cashier* cashier : engine->FindObjectsOfType<customers::Cashier>(true))
        if (!cashier->Hired()) return cashier;
    return nullptr;
}

}  // namespace

std::optional<RewardTable> RewardTable::Load(const std::filesystem::path& file,
                                             const core::Catalogue& catalogue, std::string* error) {
    auto text = DataFileReader::ReadFile(file, error);
    if (!text) return std::nullopt;
    // The path serves only as the source name given to the reader.
    return Parse(*text, file.string(), catalogue, error);
}

std::optional<RewardTable> RewardTable::Parse(const std::string& text, const std::string& source,
                                              const core::Catalogue& catalogue, std::string* error) {
    DataFileReader reader(source);
    Json document;
    RewardTable table;
    // The calendar is read before the wheel, so with faults in both only the calendar's is
    // reported.
    if (!reader.ParseText(text, document) || !reader.OnlyFields(document, {"notes", "calendar", "wheel"}) ||
        !ReadRewards(reader, document, "calendar", kCalendarDays, catalogue, table.calendar) ||
        !ReadRewards(reader, document, "wheel", kWheelSegments, catalogue, table.wheel)) {
        if (error) *error = reader.Error();
        return std::nullopt;
    }
    return table;
}

// Makes every check before it gives anything, and nothing after the first payment returns false.
// False therefore means that nothing was given, which the calendar and the wheel rely on when they
// undo their record. A new kind of reward needs its check up here with the others.
bool Reward::Grant() const {
    auto* currency = core::Reach(core::CurrencyManager::Instance, "currency");
    if (!currency) return false;
    supply::CartManager* cart = nullptr;
    // The cart is looked up only for rewards that deliver something, so cash or energy can be paid
    // without one. It stays null otherwise and is used below under the same conditions.
    if (!furniture.empty() || !goods.empty()) {
        cart = core::Reach(supply::CartManager::Instance, "cart");
        if (!cart || (!goods.empty() && !core::Reach(core::GameManager::Instance, "game manager")))
            return false;
        if (!furniture.empty() && !cart->FindFurniture(furniture)) {
            platform::Log::Warning("A reward's furniture '{}' is not in the shop", furniture);
            return false;
        }
    }
    customers::Cashier* hired = nullptr;
    if (cashier) {
        // Found before any cash is paid; with no free cashier the whole reward is refused,
        // including its other parts.
        hired = FreeCashier();
        if (!hired) {
            platform::Log::Warning("A reward's cashier cannot start: no cashier is free");
            return false;
        }
    }
    if (cash > 0) currency->AddCash(static_cast<float>(cash));
    if (energy > 0) currency->AddEnergy(energy);
    if (hired) {
        hired->Book("reward");
        hired->HireCashier();
    }
    // The item argument is the same whichever piece is given; the piece is told by its name. Goods
    // go the other way, with their own item and an empty name.
    if (!furniture.empty()) cart->SpawnItem(core::itemsName::Teddy_Bears, 1, true, furniture);
    for (core::itemsName product : goods) cart->SpawnItem(product, 1, false, "");
    return true;
}

}  // namespace rewards

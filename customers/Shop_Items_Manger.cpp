/*
 * Keeps two lists of shelf references, all non-cart rows and those with goods, plus a unit count
 * per product. CheckAvailableItemsInShop rebuilds the summary from the scene, first after a delay
 * at start and then on request. Between rebuilds RegisterStockedShelf adds single rows and the
 * drop methods prune them, while itemsCount keeps the figures of the last rebuild.
 * DiscardEmptyBoxes stands apart from this: it spends energy to destroy empty boxes and touches
 * none of the shelf lists.
 */
#include "customers/Shop_Items_Manger.h"

#include <algorithm>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "day/AbsentPart.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "rewards/AdsManager.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"

namespace customers {

using platform::Engine;
using shopfloor::ShelfDetails;

platform::Ref<Shop_Items_Manger> Shop_Items_Manger::Instance;

namespace {

// Compares addresses, so two different rows with the same product count as different shelves.
bool Listed(const std::vector<platform::Ref<ShelfDetails>>& list, const ShelfDetails& shelf) {
    return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.Get() == &shelf; });
}

void DropGone(std::vector<platform::Ref<ShelfDetails>>& list) {
    std::erase_if(list, [](const auto& s) { return !s; });
}

}  // namespace

void Shop_Items_Manger::Awake() {
    ShopStock::Awake();
    Instance = this;
}

void Shop_Items_Manger::OnDestroy() {
    // Clears the shared reference only if it still points here, so destroying an older object
    // cannot wipe out a newer one that has taken its place.
    if (Instance.Get() == this) Instance = nullptr;
    ShopStock::OnDestroy();
}

bool Shop_Items_Manger::EmptyShelfInShop() const {
    // A row with no product record is not reported as empty; it has to have a product and a count
    // of zero or less.
    return std::any_of(shelfDetails.begin(), shelfDetails.end(),
                       [](const auto& s) { return s && s->Product() && s->shelfData.ItemCount <= 0; });
}

void Shop_Items_Manger::Start() {
    StartRoutine(StartUp());
}

platform::Routine Shop_Items_Manger::StartUp() {
    // Until this wait ends the summary holds just the rows that registered themselves, unless
    // something else asks for a rebuild.
    co_await platform::WaitSeconds(kStartDelay);
    CheckAvailableItemsInShop();
}

void Shop_Items_Manger::CheckAvailableItemsInShop() {
    // Counts and stocked rows start again from nothing, otherwise each rebuild would add the same
    // units twice. shelfDetails is pruned instead, so known rows keep their order and new ones
    // join at the end.
    std::fill(itemsCount.begin(), itemsCount.end(), 0);
    shelfDetailsForUnits.clear();
    DropGone(shelfDetails);
    for (ShelfDetails* shelf : engine().FindObjectsOfType<ShelfDetails>(true)) {
        if (!shelf->iscart && !Listed(shelfDetails, *shelf)) shelfDetails.emplace_back(shelf);
        // Runs before the reads of ItemCount below, so they see whatever count it leaves.
        shelf->CheckItemCount();
        if (!shelf->Product()) continue;
        const auto product = static_cast<size_t>(shelf->shelfData.myitemName);
        // The bound keeps a product value outside the table from writing past it; a negative one
        // turns into a huge size_t and fails the same test. Cart units are added here, though the
        // next line keeps the cart out of the stocked list.
        if (product < itemsCount.size()) itemsCount[product] += shelf->shelfData.ItemCount;
        if (shelf->shelfData.ItemCount > 0 && !shelf->iscart) shelfDetailsForUnits.emplace_back(shelf);
    }
}

void Shop_Items_Manger::RegisterStockedShelf(ShelfDetails& shelf) {
    if (shelf.iscart) return;
    if (!Listed(shelfDetails, shelf)) shelfDetails.emplace_back(&shelf);
    // Checked separately from the first list, because a row that sold out may have left this one
    // while staying in shelfDetails.
    if (!Listed(shelfDetailsForUnits, shelf)) shelfDetailsForUnits.emplace_back(&shelf);
}

std::vector<ShelfDetails*> Shop_Items_Manger::StockedShelves() const {
    std::vector<ShelfDetails*> out;
    for (const auto& s : shelfDetailsForUnits)
        if (ShelfDetails* shelf = s.Get()) out.push_back(shelf);
    return out;
}

bool Shop_Items_Manger::AnyGoods() const {
    // Looks for a live reference, not at unit counts, so a row emptied since the last rebuild
    // counts until it is dropped.
    return std::any_of(shelfDetailsForUnits.begin(), shelfDetailsForUnits.end(),
                       [](const auto& s) { return static_cast<bool>(s); });
}

void Shop_Items_Manger::DropMissingShelves() {
    DropGone(shelfDetails);
    DropGone(shelfDetailsForUnits);
}

void Shop_Items_Manger::DropEmptyStockedShelves() {
    // Sold-out rows leave this list alone; they stay in shelfDetails, where EmptyShelfInShop looks
    // for them.
    std::erase_if(shelfDetailsForUnits, [](const auto& s) { return !s || s->shelfData.ItemCount <= 0; });
}

void Shop_Items_Manger::DiscardEmptyBoxes() {
    auto* currency = core::CurrencyManager::Instance.Get();
    if (!currency) {
        day::AbsentPart::Note("currency manager", "discarding empty boxes");
        return;
    }
    // A total of 9 is refused and 10 passes. This comes before the search, so a player short of
    // energy sees the offer even when no box is empty.
    if (currency->energyTotal <= kDiscardEnergy - 1) {
        if (auto* game = core::GameManager::Instance.Get(); game && game->energyOfferPanel)
            game->energyOfferPanel->SetActive(true);
        return;
    }
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->LogEvent("DiscardEmptyBoxes");
    if (purchasingPanel) purchasingPanel->SetActive(false);
    const shopfloor::GrabItem* hands = shopfloor::GrabItem::instance.Get();
    // With empty hands this is null, which matches no box, so the search below then excludes none.
    const shopfloor::InteractableObject* held = hands ? hands->HeldBox() : nullptr;
    std::vector<shopfloor::InteractableObject*> empty;
    for (auto* box : engine().FindObjectsOfType<shopfloor::InteractableObject>())
        if (box != held && box->objectCountinBox && box->objectCountinBox->itemCount == 0) empty.push_back(box);
    std::string result = kNoEmptyBox;
    // The price is flat: one empty box or ten cost the same 10 energy, and finding none costs
    // nothing. Boxes are gathered first and destroyed here, so the search is over before any
    // object goes.
    if (!empty.empty()) {
        currency->DecreaseEnergy(kDiscardEnergy);
        for (auto* box : empty) engine().Destroy(&box->gameObject());
        result = "Succesfully Discard " + std::to_string(empty.size()) + " Empty Boxes";
    }
    platform::Log::Info("Empty boxes: {}", result);
    if (discardEmptyBoxTetx) discardEmptyBoxTetx->text = result;
    if (discardEmptyBoxPanel) discardEmptyBoxPanel->SetActive(true);
}

}  // namespace customers

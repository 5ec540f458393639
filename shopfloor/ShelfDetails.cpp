/*
 * Keeps one shelf row's slots, saved record and price label in step. At start the record is found
 * through the row's id, tied to a catalogue product and turned into units in slots; two seconds
 * later a routine settles the label and adopts units found on an empty row. Placing goes from
 * acceptance through PrepareFor to a free slot, taking works back from the highest slot, and both
 * end in a save. The record's count drives these decisions, and CheckItemCount corrects it from
 * the slots. A key in Prefs names the record's file, and the selling price has its own key per
 * product.
 */
#include "shopfloor/ShelfDetails.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "customers/ShopStock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "shopfloor/ItemDetail.h"
#include "shopfloor/SetPriceElement.h"
#include "shopfloor/ShelfFiles.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;
using platform::Money;
using platform::Prefs;

namespace {

std::vector<core::ItemData>* Catalogue() {
    core::GameManager* game = core::GameManager::Instance.Get();
    return game ? &game->itemData : nullptr;
}

// The name's numeric value is the index into the catalogue. The returned pointer goes into the
// vector and is kept in shelf records, so growing or reordering the catalogue afterwards would
// leave those records pointing at the wrong place.
core::ItemData* CatalogueEntry(core::itemsName name) {
    std::vector<core::ItemData>* items = Catalogue();
    const int index = static_cast<int>(name);
    if (!items || index < 0 || index >= static_cast<int>(items->size())) return nullptr;
    return &(*items)[static_cast<size_t>(index)];
}

// A destroyed unit can still be listed among the children. Skipping it frees its slot at once.
GameObject* UnitIn(const GameObject& slot) {
    for (GameObject* child : slot.Children())
        if (!child->IsDestroyed()) return child;
    return nullptr;
}

// The key belongs to the product, not the shelf, so the first shelf to seed it decides for all
// shelves with that product. With AtLeastTwiceCost, a price of 3 and a cost of 5 store 10, while a
// price of 5 or 6 is stored unchanged.
void SeedPrice(const core::ItemData& product, PriceSeed seed) {
    if (seed == PriceSeed::None) return;
    Prefs& prefs = Prefs::Current();
    const std::string key = core::PriceKey(product.itemName);
    if (prefs.HasKey(key)) return;
    float price = product.price;
    if (seed == PriceSeed::Cost) price = product.cost;
    if (seed == PriceSeed::AtLeastTwiceCost && product.price < product.cost) price = 2 * product.cost;
    prefs.SetFloat(key, price);
}

void SetUnitPose(GameObject& unit) {
    unit.localPosition = platform::Vector3::Zero();
    unit.localRotation = platform::Quaternion::Identity();
    unit.localScale = platform::Vector3::One();
}

}  // namespace

// The views point at string literals, so callers may keep them.
std::string_view ShelfRefusalMessage(ShelfRefusal refusal) {
    switch (refusal) {
        case ShelfRefusal::WrongRack:
            return "This item could not be placed in this rack";
        case ShelfRefusal::DifferentItem:
            return "A different item is already placed";
        case ShelfRefusal::NoSpace:
            return "No more Space Available in this shelf";
        case ShelfRefusal::None:
            break;
    }
    return "";
}

// This text is the Prefs key under which the shelf's file path is found again, so changing its
// parts or their order would cut shelves off from their saved content. The cart ignores rackId.
std::string ShelfDetails::MakeUniqueId(bool cart, int rackId, ShelfPosition position, int rows, int row) {
    return (cart ? std::string("cart") : std::to_string(rackId)) +
           std::to_string(static_cast<int>(position)) + std::to_string(rows) + std::to_string(row);
}

// --- The rules ---

ShelfRefusal ShelfDetails::CheckAccepts(const core::ItemData& product) const {
    // The fixture kind is tested first, so a product that fails both tests is refused as
    // WrongRack. The stored product name counts only while units are present, because an emptied
    // shelf keeps its last name.
    if (product.itemRackType != itemRackType) return ShelfRefusal::WrongRack;
    if (!IsEmpty() && shelfData.myitemName != product.itemName) return ShelfRefusal::DifferentItem;
    return ShelfRefusal::None;
}

// The cast to size_t turns a negative layout value into a huge one, so the single range check
// rejects both ends.
GameObject* ShelfDetails::GridFor(const core::ItemData& product) const {
    const auto index = static_cast<size_t>(product.gridype);
    return index < Grids.size() ? Grids[index].Get() : nullptr;
}

int ShelfDetails::Capacity(const core::ItemData& product) const {
    GameObject* grid = GridFor(product);
    return grid ? static_cast<int>(grid->ChildCount()) : 0;
}

GameObject* ShelfDetails::FirstFreeSlot() const {
    GameObject* grid = selectedGrid.Get();
    if (!grid) return nullptr;
    for (GameObject* slot : grid->Children())
        if (!UnitIn(*slot)) return slot;
    return nullptr;
}

int ShelfDetails::OccupiedSlots() const {
    GameObject* grid = selectedGrid.Get();
    if (!grid) return 0;
    return static_cast<int>(std::count_if(grid->Children().begin(), grid->Children().end(),
                                          [](GameObject* s) { return UnitIn(*s); }));
}

// False has two meanings: no usable layout, with nothing changed, or a first slot already
// occupied, with layout and product bound. PlaceUnit therefore compares the layouts itself instead
// of relying on this result.
bool ShelfDetails::PrepareFor(core::ItemData& product, PriceSeed seed) {
    GameObject* grid = GridFor(product);
    if (!grid || grid->ChildCount() == 0) {
        Log::Warning("Shelf {} has no slots for {} (layout {})", myUniqueId,
                     core::ItemsNameText(product.itemName), static_cast<int>(product.gridype));
        return false;
    }
    selectedGrid = grid;
    shelfData.itemData = &product;
    // Slot 0 stands for the whole row, since units fill upwards from it and come off from the top.
    if (UnitIn(*grid->Child(0))) return false;

    // The name is set before listing, so the stock receives a shelf that already names its
    // product. Seeding comes before loading so that a newly stored price is the one loaded and
    // shown.
    shelfData.myitemName = product.itemName;
    ListInShopStock();
    SeedPrice(product, seed);
    product.LoadStoredPrice();
    MaxItemCount = Capacity(product);
    ShowPrice();
    return true;
}

ShelfPlacement ShelfDetails::PlaceUnit(GameObject& unit, core::ItemData& product, PriceSeed seed) {
    ShelfPlacement result;
    result.refusal = CheckAccepts(product);
    if (result.refusal != ShelfRefusal::None) return result;
    result.firstUnit = PrepareFor(product, seed);
    // If PrepareFor found no layout, selectedGrid may still be an earlier product's. The
    // comparison keeps the unit out of those slots.
    GameObject* slot = selectedGrid.Get() == GridFor(product) ? FirstFreeSlot() : nullptr;
    if (!slot) {
        result.refusal = ShelfRefusal::NoSpace;
        return result;
    }
    // Keeping the world pose leaves the unit's offset from the slot in its local position, which
    // GlideIntoSlot then shrinks to zero. Scale is set afterwards because it is relative to the
    // new parent.
    unit.SetParent(slot, true);
    unit.localScale = platform::Vector3::One();
    ++shelfData.ItemCount;
    // The cart's bottles also leave through the cotton candy machine, so it trusts its slots.
    if (iscart) CheckItemCount();
    shelfData.itemData = &product;
    save();
    result.slot = slot;
    return result;
}

// Parent and validity are tested again each frame, since the unit can be taken or destroyed
// between frames. With seconds at 0.5 and frames of 0.1, t grows by 0.2, so the second step leaves
// 80 % of the offset.
platform::Routine ShelfDetails::GlideIntoSlot(platform::Ref<GameObject> unit, float seconds) {
    GameObject* slot = unit ? unit->Parent() : nullptr;
    const platform::Vector3 from = unit ? unit->localPosition : platform::Vector3{};
    const platform::Quaternion turn = unit ? unit->localRotation : platform::Quaternion::Identity();
    for (float t = 0; t < 1 && unit && unit->Parent() == slot; t += platform::Time::DeltaTime() / seconds) {
        unit->localPosition = from * (1 - t);
        unit->localRotation = platform::Slerp(turn, platform::Quaternion::Identity(), t);
        co_await platform::NextFrame();
    }
    // The loop ends before t reaches 1 is ever applied, so the exact resting pose is set here,
    // unless the unit has left its slot.
    if (!unit || unit->Parent() != slot) co_return;
    unit->localPosition = platform::Vector3::Zero();
    unit->localRotation = platform::Quaternion::Identity();
}

GameObject* ShelfDetails::TakeTopUnit() {
    GameObject* grid = selectedGrid.Get();
    if (!grid || IsEmpty()) return nullptr;
    GameObject* unit = nullptr;
    // The search starts at the lower of count and slots: a count of 5 on 4 slots starts at slot 3.
    // It walks down past gaps until a unit turns up.
    for (int i = std::min(shelfData.ItemCount, static_cast<int>(grid->ChildCount())) - 1; i >= 0 && !unit;
         --i)
        unit = UnitIn(*grid->Child(static_cast<size_t>(i)));
    if (!unit) {
        // The count promised units the slots do not have: believe the slots.
        Log::Warning("Shelf {} counted {} units but its slots hold none", myUniqueId, shelfData.ItemCount);
        // The recount covers the whole layout, not just the slots searched, so it need not be
        // zero. The label changes only if it is.
        CheckItemCount();
        if (IsEmpty()) SetLabel(kEmptyLabel);
        save();
        return nullptr;
    }
    unit->SetParent(nullptr, true);
    --shelfData.ItemCount;
    if (IsEmpty()) {
        shelfData.ItemCount = 0;
        SetLabel(kEmptyLabel);
    }
    save();
    return unit;
}

// --- Content and label ---

void ShelfDetails::CheckItemCount() {
    // Without a layout OccupiedSlots returns 0, which would wipe the recorded count, so the count
    // is left alone.
    if (!selectedGrid) return;
    shelfData.ItemCount = OccupiedSlots();
}

void ShelfDetails::UpdatePriceText() {
    core::ItemData* product = Product();
    if (!product) return;
    product->LoadStoredPrice();
    MaxItemCount = Capacity(*product);
    ShowPrice();
}

// The id is built here too, so a save before Start still finds the right key. The path is resolved
// again only when none has been checked yet or the stored one differs from it.
bool ShelfDetails::save() {
    if (myUniqueId.empty())
        myUniqueId = MakeUniqueId(iscart, rackUniqueId, shelfPosition, totalShelfs, shelfsNo);
    Prefs& prefs = Prefs::Current();
    if (!prefs.HasKey(myUniqueId)) return CreateMyDataAsset();
    const std::string stored = prefs.GetString(myUniqueId);
    // The write checks the path again itself; writes replace the file by renaming, so a link
    // put there later is replaced, never followed.
    if ((checkedPath_.empty() || stored != checkedPath_) && !UseStoredPath(stored)) {
        Log::Warning("Shelf {}: stored file '{}' is not in {}; the shelf gets a new file", myUniqueId, stored,
                     ShelfFiles::kFolderName);
        return CreateMyDataAsset();
    }
    return ShelfFiles::Write(checkedPath_, shelfData);
}

// Neither the shelf's key nor checkedPath_ changes, so later saves still go to the shelf's own
// file.
bool ShelfDetails::SaveGameData(const std::string& Path) {
    if (!ShelfFiles::IsShelfPath(Path)) {
        Log::Warning("Shelf {}: '{}' is not in {}; not written", myUniqueId, Path, ShelfFiles::kFolderName);
        return false;
    }
    return ShelfFiles::Write(Path, shelfData);
}

// The key is set only after the write succeeds, so a failure leaves any earlier path in place. Key
// and checkedPath_ get the same text, which lets the next save skip the path check.
bool ShelfDetails::CreateMyDataAsset() {
    const std::filesystem::path file = ShelfFiles::NewFilePath();
    if (!ShelfFiles::Write(file, shelfData)) {
        Log::Error("Shelf {}: could not create its file '{}'", myUniqueId, file.string());
        return false;
    }
    Prefs::Current().SetString(myUniqueId, file.string());
    checkedPath_ = file.string();
    return true;
}

bool ShelfDetails::UseStoredPath(const std::string& stored) {
    const std::optional<std::filesystem::path> file = ShelfFiles::Resolve(stored);
    if (!file) return false;
    checkedPath_ = file->string();
    // A data folder that moved keeps its files under their names; the key follows them.
    if (checkedPath_ != stored) Prefs::Current().SetString(myUniqueId, checkedPath_);
    return true;
}

void ShelfDetails::ShowPricePanel() {
    // The tag and outline stay this way until other code restores them; no method of this class
    // does.
    gameObject().tag = "Untagged";
    if (HitBox) HitBox->SetEnabled(false);
    if (setPriceElement)
        setPriceElement->gameObject().SetActive(true);
    else
        Log::Warning("Shelf {} has no price panel", myUniqueId);
}

// --- Start ---

void ShelfDetails::Start() {
    // The order matters: the id finds the record, the record names the product, and the product
    // selects the layout that FillSlotsFromRecord needs.
    myUniqueId = MakeUniqueId(iscart, rackUniqueId, shelfPosition, totalShelfs, shelfsNo);
    LoadOrCreateRecord();
    BindProduct();
    if (core::ItemData* product = Product()) {
        // An empty row names a product only by default; letting it seed that product's price
        // would make the player's first units of it sell at cost.
        if (!IsEmpty()) SeedPrice(*product, PriceSeed::Cost);
        product->LoadStoredPrice();
        MaxItemCount = Capacity(*product);
        ShowPrice();
        if (GameObject* grid = GridFor(*product)) selectedGrid = grid;
        FillSlotsFromRecord();
    }
    if (IsEmpty()) SetLabel(kEmptyLabelAtStart);
    StartRoutine(WaitForPriceTxt());
}

void ShelfDetails::LoadOrCreateRecord() {
    Prefs& prefs = Prefs::Current();
    // Starting from a blank record means each fallback below writes an empty shelf rather than
    // leftover content.
    shelfData = core::ShelfData{};
    if (!prefs.HasKey(myUniqueId)) {
        CreateMyDataAsset();
        return;
    }
    const std::string stored = prefs.GetString(myUniqueId);
    if (!UseStoredPath(stored)) {
        Log::Warning("Shelf {}: stored file '{}' is not in {}; treated as missing, the shelf starts empty",
                     myUniqueId, stored, ShelfFiles::kFolderName);
        CreateMyDataAsset();
        return;
    }
    const std::string& file = checkedPath_;
    const std::vector<core::ItemData>* items = Catalogue();
    const int productCount = items ? static_cast<int>(items->size()) : core::kItemsNameCount;
    std::optional<core::ShelfData> record = ShelfFiles::Read(file, productCount);
    if (record) {
        shelfData = *record;
        return;
    }
    // shelfData is still blank here. It overwrites the existing file, keeping the key, or goes
    // into a new file under a new path when the old one is absent or cannot be written.
    Log::Error("Shelf {} starts empty with a new record", myUniqueId);
    // Replace the unusable file, so the next start does not meet it again.
    if (!platform::Files::IsFile(file) || !ShelfFiles::Write(file, shelfData)) CreateMyDataAsset();
}

void ShelfDetails::BindProduct() {
    // The pointer is looked up afresh from the stored name. If that fails, Product() is null and
    // Start skips pricing and filling.
    shelfData.itemData = CatalogueEntry(shelfData.myitemName);
    if (!shelfData.itemData) {
        if (!IsEmpty())
            Log::Error("Shelf {}: no catalogue entry for its product {}", myUniqueId,
                       static_cast<int>(shelfData.myitemName));
        return;
    }
    const core::ItemData& product = *shelfData.itemData;
    if (!IsEmpty() && product.itemRackType != itemRackType) {
        Log::Error("Shelf {} ({}) cannot hold {} ({}); it starts empty", myUniqueId,
                   core::ItemRacktypeText(itemRackType), core::ItemsNameText(product.itemName),
                   core::ItemRacktypeText(product.itemRackType));
        shelfData = core::ShelfData{};
        // The blank record still carries a default name, so the pointer is looked up again to
        // match it.
        shelfData.itemData = CatalogueEntry(shelfData.myitemName);
        save();
        return;
    }
    const int capacity = Capacity(product);
    // A record of 12 units on 8 slots is cut to 8. With no layout for the product the capacity is
    // 0, so the shelf starts empty.
    if (shelfData.ItemCount > capacity) {
        Log::Warning("Shelf {}: its file holds {} units of {} but the row has {} slots for it", myUniqueId,
                     shelfData.ItemCount, core::ItemsNameText(product.itemName), capacity);
        shelfData.ItemCount = capacity;
        save();
    }
}

void ShelfDetails::FillSlotsFromRecord() {
    core::ItemData* product = Product();
    GameObject* grid = selectedGrid.Get();
    if (!product || !grid || IsEmpty()) return;
    platform::Engine& eng = engine();
    if (!eng.HasTemplate(product->itemPrefab)) {
        Log::Error("Shelf {}: no unit template '{}' for {}", myUniqueId, product->itemPrefab,
                   core::ItemsNameText(product->itemName));
        return;
    }
    const size_t count = std::min(static_cast<size_t>(shelfData.ItemCount), grid->ChildCount());
    for (size_t i = 0; i < count; ++i) {
        GameObject* slot = grid->Child(i);
        // A unit already in the slot counts towards the record, so no second one is created there.
        if (UnitIn(*slot)) continue;
        GameObject* unit = eng.Instantiate(product->itemPrefab, slot);
        if (!unit) continue;
        SetUnitPose(*unit);
        if (auto* detail = unit->GetComponent<ItemDetail>(); detail && !detail->ItemData)
            detail->ItemData = product;
    }
}

platform::Routine ShelfDetails::WaitForPriceTxt() {
    co_await platform::WaitSeconds(kPriceLabelCheckDelay);
    // Units may have been placed during the wait, so the shelf's state is read only now.
    if (core::ItemData* product = Product()) MaxItemCount = Capacity(*product);
    if (!IsEmpty()) {
        ShowPrice();
        co_return;
    }
    // Units standing on an empty row (put there with the scene, say) are taken into its slots,
    // so the row neither shows goods it cannot sell nor mistakes a unit for a slot.
    std::vector<ItemDetail*> strays = gameObject().GetComponentsInChildren<ItemDetail>(true);
    // The first stray's product decides for the row. If it has none, or the product does not fit
    // this shelf, the strays stay where they are and the row is labelled empty.
    core::ItemData* found = strays.empty() ? nullptr : strays.front()->ItemData;
    GameObject* grid = found ? GridFor(*found) : nullptr;
    if (found && grid && found->itemRackType == itemRackType) {
        selectedGrid = grid;
        shelfData.itemData = found;
        // All strays are detached before any is placed; one lying directly under the layout would
        // otherwise be offered as a slot to another.
        for (ItemDetail* stray : strays) stray->gameObject().SetParent(nullptr, false);
        for (ItemDetail* stray : strays) {
            GameObject* slot = FirstFreeSlot();
            // Each placed unit fills a slot, so the next search moves on. With 4 slots and 6
            // matching strays, four are placed and two destroyed.
            if (!slot || stray->ItemData != found) {
                Log::Warning("Shelf {}: no room for a stray unit of {}; removed", myUniqueId,
                             stray->ItemData ? core::ItemsNameText(stray->ItemData->itemName) : "no product");
                engine().Destroy(&stray->gameObject());
                continue;
            }
            stray->gameObject().SetParent(slot, false);
            SetUnitPose(stray->gameObject());
        }
        CheckItemCount();
        if (!IsEmpty()) {
            // These are the steps PrepareFor takes for a first unit, but seeded at cost. Saving
            // comes last, once name and count are both set.
            shelfData.myitemName = found->itemName;
            ListInShopStock();
            SeedPrice(*found, PriceSeed::Cost);
            found->LoadStoredPrice();
            MaxItemCount = Capacity(*found);
            ShowPrice();
            save();
            co_return;
        }
    }
    SetLabel(kEmptyLabel);
}

void ShelfDetails::ShowPrice() {
    if (core::ItemData* product = Product()) SetLabel(Money::Format(product->price));
}

void ShelfDetails::SetLabel(std::string_view text) {
    if (priceText) priceText->text = std::string(text);
}

// Called when a row takes a product on, from PrepareFor or the stray units; without a ShopStock
// nothing is registered.
void ShelfDetails::ListInShopStock() {
    if (iscart) return;
    if (customers::ShopStock* stock = customers::ShopStock::Find()) stock->RegisterStockedShelf(*this);
}

}  // namespace shopfloor

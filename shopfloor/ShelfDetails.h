#pragma once
// One shelf row: its slot layouts, its content record and file, its price label, and the rules
// by which units go onto it and come off it. Everyone who stocks or empties a shelf (the
// player, the restocker, the delivery character, customers, the cotton candy station) goes
// through the rules here, so a shelf never holds two products or more units than slots.
//
// Slots are the children of a layout object; a slot is occupied while it has a unit below it.
// Units fill the layout in use from slot 0 up, so ItemCount units stand in slots 0..ItemCount-1.
#include <string>
#include <string_view>
#include <vector>

#include "core/ItemData.h"
#include "core/ItemRacktype.h"
#include "core/ShelfData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Outline.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "shopfloor/ShelfPosition.h"

namespace shopfloor {

class SetPriceElement;

// Why a unit may not go onto a shelf; each has the message the player reads.
enum class ShelfRefusal { None, WrongRack, DifferentItem, NoSpace };
std::string_view ShelfRefusalMessage(ShelfRefusal refusal);

// Where a product's selling price comes from when its price key is still absent as a shelf
// takes it on: the player's first unit keeps the authored price, a shelf that starts up with
// goods sells them at cost, and the hired stockers keep the authored price unless it is below
// cost, when they sell at twice the cost. A stored price is never replaced.
enum class PriceSeed { None, CurrentPrice, Cost, AtLeastTwiceCost };

struct ShelfPlacement {
    ShelfRefusal refusal = ShelfRefusal::None;
    platform::GameObject* slot = nullptr;  // where the unit went
    bool firstUnit = false;                // the shelf was empty and took the product on
    bool Placed() const { return slot != nullptr; }
};

class ShelfDetails : public platform::Component {
public:
    static constexpr const char* kShelfTag = "Shelf";
    static constexpr const char* kEmptyLabelAtStart = "$--";
    static constexpr const char* kEmptyLabel = "$ ---";
    static constexpr float kPriceLabelCheckDelay = 2;

    int MaxItemCount = 0;  // slots of the layout in use; for display, never for decisions
    // One layout per GridType value; the children of a layout are its slots, in order.
    std::vector<platform::Ref<platform::GameObject>> Grids;
    platform::Ref<platform::GameObject> selectedGrid;
    platform::Ref<platform::Outline> HitBox;
    platform::Ref<platform::Text> priceText;
    platform::Ref<SetPriceElement> setPriceElement;
    core::ItemRacktype itemRackType = core::ItemRacktype::Rack;
    ShelfPosition shelfPosition = ShelfPosition::ShelfLevel1;
    core::ShelfData shelfData;
    std::string myUniqueId;
    int totalShelfs = 1;
    int shelfsNo = 1;
    platform::Ref<platform::GameObject> pathtarget;
    // The fixture's number, part of the row's identity; set from the fixture the row stands on.
    int rackUniqueId = 0;
    bool iscart = false;

    // "cart" or the fixture number, then height, rows on the fixture and this row's number,
    // with no separators: row 1 of 3 at ShelfLevel3 on fixture 7 is "7231".
    static std::string MakeUniqueId(bool cart, int rackId, ShelfPosition position, int rows, int row);

    // --- The rules ---

    // Acceptance: the product's fixture kind must be the shelf's, and the shelf must be empty
    // or already hold the product. Says nothing about free slots.
    ShelfRefusal CheckAccepts(const core::ItemData& product) const;
    bool IsEmpty() const { return shelfData.ItemCount <= 0; }
    bool Holds(core::itemsName product) const { return !IsEmpty() && shelfData.myitemName == product; }
    // The layout the product uses on this shelf and its number of slots (0 when the shelf has
    // no layout for it).
    platform::GameObject* GridFor(const core::ItemData& product) const;
    int Capacity(const core::ItemData& product) const;
    // The first slot of the layout in use with nothing in it, or null when the shelf is full.
    platform::GameObject* FirstFreeSlot() const;
    int OccupiedSlots() const;

    // Switches to the product's layout and binds the record to it. When the layout's first
    // slot is empty the shelf takes the product on: it becomes the record's product, the shelf
    // asks to be listed as stocked (not the cart), the price key is seeded as told when absent,
    // the price is reloaded and the label shows it. True when the product was taken on.
    bool PrepareFor(core::ItemData& product, PriceSeed seed);
    // One unit onto the shelf, as the player places it: acceptance, PrepareFor, the first free
    // slot. The unit becomes the slot's child at scale 1, keeping its place in the world so it
    // can fly in; the count rises and the shelf is saved. Refused units stay where they are.
    ShelfPlacement PlaceUnit(platform::GameObject& unit, core::ItemData& product,
                             PriceSeed seed = PriceSeed::CurrentPrice);
    // The unit in the highest occupied slot comes off (detached, the caller decides its fate);
    // the count falls, the shelf is saved, and an emptied shelf's label reads "$ ---".
    // Null when the shelf holds nothing.
    platform::GameObject* TakeTopUnit();
    // A unit a stocker has just placed glides from where it was into its slot over the seconds
    // given, turning upright; a unit taken off the slot meanwhile is left alone.
    static platform::Routine GlideIntoSlot(platform::Ref<platform::GameObject> unit, float seconds);

    // --- Content and label ---

    // Recounts ItemCount as the occupied slots of the layout in use.
    void CheckItemCount();
    // Reloads the product's price from its key, updates MaxItemCount, writes "$" and the price.
    void UpdatePriceText();
    // Writes the record to the file stored under the shelf's key; a missing or unsafe stored
    // path gets a new file instead.
    bool save();
    // Writes the record to the given path, which must lie in the "ShelfData" folder.
    bool SaveGameData(const std::string& Path);
    // A new file with the record in it, its path stored under the shelf's key.
    bool CreateMyDataAsset();

    // The shelf's part of opening its price panel: the aim stops treating it as a shelf,
    // its outline goes off and the panel shows.
    void ShowPricePanel();

    // The product whose units the shelf holds, from the catalogue (null without one).
    core::ItemData* Product() const { return shelfData.itemData; }

    void Start() override;

private:
    // A shelf that has just taken its first unit joins the shop's stock lists (never the cart).
    void ListInShopStock();
    void LoadOrCreateRecord();
    // Resolves the stored path into checkedPath_ (the key follows a moved folder); false when
    // the path must not be used.
    bool UseStoredPath(const std::string& stored);
    void BindProduct();
    void FillSlotsFromRecord();
    void ShowPrice();
    void SetLabel(std::string_view text);
    platform::Routine WaitForPriceTxt();

    std::string checkedPath_;  // the stored path last found to lie in the shelf folder
};

}  // namespace shopfloor

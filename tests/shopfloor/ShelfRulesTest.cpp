/*
 * Exercises a shelf row through its own calls: placing units, taking them back, recounting,
 * pricing and saving. The tests build rows under the fixture's store and run one engine frame
 * before using them, because a row picks up its saved state in that frame. Placements then change
 * the slots, the count, the price label and the stored file, and the assertions compare these with
 * each other. The world is shared within a test, so rows that must not share a saved file get
 * different rack numbers. The fixture trims the layouts to three plush slots and two rack slots,
 * which the expected counts depend on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ShopfloorFixture.h"
#include "platform/Guid.h"
#include "tests/StandIns.h"

using namespace shelftest;
using shopfloor::PriceSeed;
using shopfloor::ShelfDetails;
using shopfloor::ShelfRefusal;

namespace {

class ShelfRulesTest : public ShopfloorTest {};

TEST_F(ShelfRulesTest, AcceptanceRefusesWithThePlayersMessagesAndChangesNothing) {
    struct Case {
        const char* what;
        ItemRacktype shelfKind;
        std::vector<itemsName> already;  // units placed before
        itemsName offered;
        ShelfRefusal refusal;
        const char* message;
    };
    // Order of the checks matters here: a rack holding Balls refuses a teddy as WrongRack,
    // although DifferentItem would also fit, so the fixture kind is judged first. The full case
    // places three teddies because kPlushSlots is 3, making the offered one the fourth.
    const std::vector<Case> cases = {
        {"empty plush shelf takes a teddy",
         ItemRacktype::Plush,
         {},
         itemsName::Teddy_Bears,
         ShelfRefusal::None,
         ""},
        {"same product is added",
         ItemRacktype::Plush,
         {itemsName::Teddy_Bears},
         itemsName::Teddy_Bears,
         ShelfRefusal::None,
         ""},
        {"wrong fixture kind",
         ItemRacktype::Rack,
         {},
         itemsName::Teddy_Bears,
         ShelfRefusal::WrongRack,
         "This item could not be placed in this rack"},
        {"wrong kind even when the shelf holds the product's rival",
         ItemRacktype::Rack,
         {itemsName::Balls},
         itemsName::Teddy_Bears,
         ShelfRefusal::WrongRack,
         "This item could not be placed in this rack"},
        {"another product already there",
         ItemRacktype::Plush,
         {itemsName::Beanie_Babies},
         itemsName::Teddy_Bears,
         ShelfRefusal::DifferentItem,
         "A different item is already placed"},
        {"full",
         ItemRacktype::Plush,
         {itemsName::Teddy_Bears, itemsName::Teddy_Bears, itemsName::Teddy_Bears},
         itemsName::Teddy_Bears,
         ShelfRefusal::NoSpace,
         "No more Space Available in this shelf"},
    };
    // Counts up per case, so the rows built in this one store get their own identity keys and
    // stored files.
    int rack = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShelfDetails& shelf = Shelf(c.shelfKind, rack++);
        Frame();
        // The set-up units have to be accepted, or the counts below would start from the wrong
        // state. A failure here ends the whole test, not just the current case.
        for (itemsName p : c.already) ASSERT_TRUE(shelf.PlaceUnit(Unit(p), Item(p)).Placed());
        const int countBefore = shelf.shelfData.ItemCount;
        // Read after the set-up placements, so a difference later can only come from the offered
        // unit.
        const std::string fileBefore = Read(StoredPath(shelf));
        GameObject& unit = Unit(c.offered);

        const auto placement = shelf.PlaceUnit(unit, Item(c.offered));

        EXPECT_EQ(placement.refusal, c.refusal);
        EXPECT_EQ(shopfloor::ShelfRefusalMessage(placement.refusal), c.message);
        if (c.refusal == ShelfRefusal::None) {
            EXPECT_EQ(unit.Parent(), placement.slot);
            EXPECT_EQ(shelf.shelfData.ItemCount, countBefore + 1);
            EXPECT_EQ(shelf.shelfData.myitemName, c.offered);
        } else {
            EXPECT_FALSE(placement.Placed());
            // Unit() creates units under store_, so a refused unit must still hang there.
            EXPECT_EQ(unit.Parent(), store_);
            EXPECT_EQ(shelf.shelfData.ItemCount, countBefore);
            EXPECT_EQ(Read(StoredPath(shelf)), fileBefore);
        }
    }
}

TEST_F(ShelfRulesTest, UnitsFillSlotsUpwardsAndLeaveFromTheTop) {
    ShelfDetails& shelf = Shelf();
    Frame();
    core::ItemData& teddy = Item(itemsName::Teddy_Bears);
    // Kept in placement order, so units[2] sits in the highest slot and must be the first one
    // taken.
    std::vector<GameObject*> units;
    for (int i = 0; i < kPlushSlots; ++i) {
        units.push_back(&Unit(itemsName::Teddy_Bears));
        const auto placement = shelf.PlaceUnit(*units.back(), teddy);
        ASSERT_TRUE(placement.Placed());
        EXPECT_EQ(placement.firstUnit, i == 0);
        EXPECT_EQ(placement.slot, shelf.selectedGrid->Child(static_cast<size_t>(i)));
        EXPECT_EQ(units.back()->localScale, platform::Vector3::One());
    }
    // The teddy's Grid1_4x3 layout is selected from the two the row has, and its three slots give
    // MaxItemCount.
    EXPECT_EQ(shelf.selectedGrid.Get(), shelf.GridFor(teddy));
    EXPECT_EQ(shelf.MaxItemCount, kPlushSlots);
    EXPECT_EQ(shelf.FirstFreeSlot(), nullptr);

    // Taking comes from the highest slot down; each take is saved at once.
    EXPECT_EQ(shelf.TakeTopUnit(), units[2]);
    // Taking detaches the unit; it does not go back to the store's root.
    EXPECT_EQ(units[2]->Parent(), nullptr);
    EXPECT_EQ(shelf.shelfData.ItemCount, 2);
    // No frame runs between the take and this read, so the save must happen inside TakeTopUnit
    // itself.
    EXPECT_NE(Read(StoredPath(shelf)).find("\"ItemCount\":2"), std::string::npos);
    EXPECT_EQ(shelf.FirstFreeSlot(), shelf.selectedGrid->Child(2));
    EXPECT_EQ(shelf.priceText->text, "$2.25");
    EXPECT_EQ(shelf.TakeTopUnit(), units[1]);
    EXPECT_EQ(shelf.TakeTopUnit(), units[0]);
    // With goods left the label shows the price; the last take switches it to the placeholder.
    EXPECT_EQ(shelf.priceText->text, "$ ---");
    // Taking from an empty row returns null and leaves the count at 0 rather than going negative.
    EXPECT_EQ(shelf.TakeTopUnit(), nullptr);
    EXPECT_EQ(shelf.shelfData.ItemCount, 0);

    // Emptied, the row takes any product of its kind.
    const auto beanie = shelf.PlaceUnit(Unit(itemsName::Beanie_Babies), Item(itemsName::Beanie_Babies));
    EXPECT_TRUE(beanie.Placed());
    EXPECT_TRUE(beanie.firstUnit);
    EXPECT_EQ(shelf.shelfData.myitemName, itemsName::Beanie_Babies);
}

TEST_F(ShelfRulesTest, CheckItemCountFollowsTheSlotsNotTheCount) {
    ShelfDetails& shelf = Shelf();
    Frame();
    for (int i = 0; i < 2; ++i) shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
    // 7 is more than the three slots can hold, so the recount has to replace it with the 2 units
    // actually standing there.
    shelf.shelfData.ItemCount = 7;
    shelf.CheckItemCount();
    EXPECT_EQ(shelf.shelfData.ItemCount, 2);
    // A unit destroyed this frame no longer occupies its slot.
    engine_->Destroy(shelf.selectedGrid->Child(1)->Child(0));
    shelf.CheckItemCount();
    EXPECT_EQ(shelf.shelfData.ItemCount, 1);
}

// A product's price key is seeded by whoever meets the product first: the player's first unit
// keeps the authored price, a row that starts with the product's goods sells them at cost, and
// a stored price is never overwritten.
TEST_F(ShelfRulesTest, FirstUnitSeedsThePriceByWhoMeetsTheProductFirst) {
    platform::Prefs& prefs = platform::Prefs::Current();
    const std::string key = core::PriceKey(itemsName::Teddy_Bears);
    EXPECT_EQ(key, "priceTeddy_Bears");

    ShelfDetails& player = Shelf(ItemRacktype::Plush, 1);
    Frame();
    // Product number 0 is the teddy, and a fresh row stores 0 as its product, so the count has to
    // decide whether the row really holds teddies.
    EXPECT_FALSE(prefs.HasKey(key)) << "an empty row must not seed its default product";
    player.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
    // Cost 1.5, authored price 2.25 and market price 2.5 all differ, so the value shows which one
    // was used as the seed.
    EXPECT_FLOAT_EQ(prefs.GetFloat(key), 2.25f);
    EXPECT_EQ(player.priceText->text, "$2.25");

    // Another row that starts with teddies leaves the seeded price alone.
    ShelfDetails& starting = Shelf(ItemRacktype::Plush, 2);
    // The key and file must be in place before the row's first frame, when it loads them. The
    // arguments mirror what Shelf() sets for rack 2, giving the key 2041.
    prefs.SetString(ShelfDetails::MakeUniqueId(false, 2, shopfloor::ShelfPosition::ShelfLevel1, 4, 1),
                    (shopfloor::ShelfFiles::Folder() / "two.json").string());
    ASSERT_TRUE(
        platform::Files::WriteAllText(shopfloor::ShelfFiles::Folder() / "two.json",
                                      R"({"itemData":{"instanceID":0},"ItemCount":2,"myitemName":0})"));
    Frame();
    EXPECT_EQ(starting.shelfData.ItemCount, 2);
    EXPECT_FLOAT_EQ(prefs.GetFloat(key), 2.25f);

    // With no key, a starting row seeds the cost.
    prefs.DeleteKey(key);
    // The data folder survives, so rack 2 finds two.json again, while the rack 1 row is not
    // rebuilt and cannot seed the price first.
    Restart();
    ShelfDetails& again = Shelf(ItemRacktype::Plush, 2);
    Frame();
    EXPECT_FLOAT_EQ(platform::Prefs::Current().GetFloat(key), 1.5f);
    // The restart rebuilt the catalogue with a price of 2.25, so 1.5 here shows that seeding also
    // updates the live item.
    EXPECT_FLOAT_EQ(Item(itemsName::Teddy_Bears).price, 1.5f);
    EXPECT_EQ(again.priceText->text, "$1.50");

    // A stocker that sets its own price seeds nothing.
    platform::Prefs::Current().DeleteKey(core::PriceKey(itemsName::Balls));
    ShelfDetails& rack = Shelf(ItemRacktype::Rack, 3);
    Frame();
    rack.PlaceUnit(Unit(itemsName::Balls), Item(itemsName::Balls), PriceSeed::None);
    EXPECT_FALSE(platform::Prefs::Current().HasKey(core::PriceKey(itemsName::Balls)));
}

TEST_F(ShelfRulesTest, IdentityKeys) {
    struct Case {
        bool cart;
        int rack;
        shopfloor::ShelfPosition position;
        int rows, row;
        const char* key;
    };
    // A key joins the rack number, the zero-based level, the row total and the row number: rack 7,
    // level 3, 3 rows, row 1 gives 7, 2, 3, 1. A cart puts the word cart in place of its rack
    // number, so 99 does not appear.
    const Case cases[] = {
        {false, 7, shopfloor::ShelfPosition::ShelfLevel3, 3, 1, "7231"},
        {true, 99, shopfloor::ShelfPosition::ShelfLevel1, 1, 1, "cart011"},
        {false, 12, shopfloor::ShelfPosition::ShelfLevel1, 4, 2, "12042"},
        {false, 0, shopfloor::ShelfPosition::ShelfLevel4, 4, 4, "0344"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShelfDetails::MakeUniqueId(c.cart, c.rack, c.position, c.rows, c.row), c.key);

    // A row keeps its file's path under its key.
    shopfloor::ShelfRowSettings s;
    s.rackType = ItemRacktype::Plush;
    s.rackUniqueId = 7;
    s.position = shopfloor::ShelfPosition::ShelfLevel3;
    s.totalShelfs = 3;
    s.shelfsNo = 1;
    ShelfDetails& shelf = shopfloor::ShelfRowBuilder::Build(*store_, s);
    Frame();
    EXPECT_EQ(shelf.myUniqueId, "7231");
    const fs::path stored = StoredPath(shelf);
    EXPECT_EQ(stored.parent_path(), data_ / "ShelfData");
    const std::string name = stored.filename().string();
    // 12 characters of prefix, 36 of GUID and 5 of extension. Asserted first because the substr
    // calls below throw if the name is shorter than their start offset.
    ASSERT_EQ(name.size(), std::string("MyDataAsset_").size() + 36 + 5);
    EXPECT_EQ(name.substr(0, 12), "MyDataAsset_");
    EXPECT_TRUE(platform::IsGuid(name.substr(12, 36))) << name;
    EXPECT_EQ(name.substr(48), ".json");
    // A row without a saved file writes its empty state during its first frame, before anything is
    // placed.
    EXPECT_EQ(Read(stored), R"({"itemData":{"instanceID":0},"ItemCount":0,"myitemName":0})");
}

TEST_F(ShelfRulesTest, ARowAsksToBeListedWhenItTakesAProductOnButTheCartNever) {
    auto& stock = engine_->CreateObject("Stock").AddComponent<standins::Stock>();
    const std::vector<ShelfDetails*>& listed = stock.registered;
    ShelfDetails& shelf = Shelf(ItemRacktype::Plush, 1);
    shopfloor::ShelfRowSettings cartSettings;
    cartSettings.cart = true;
    cartSettings.rackType = ItemRacktype::Cart;
    cartSettings.layouts.push_back(shopfloor::ShelfRowBuilder::DefaultLayout(GridType::Grid1));
    ShelfDetails& cart = shopfloor::ShelfRowBuilder::Build(*store_, cartSettings);
    // The test catalogue puts candy on racks in Grid20; both fields must match the cart's kind and
    // its only layout, or the cart would refuse it.
    Item(itemsName::Candy_Guava).itemRackType = ItemRacktype::Cart;
    Item(itemsName::Candy_Guava).gridype = GridType::Grid1;
    Frame();
    EXPECT_EQ(cart.myUniqueId, "cart011");

    for (int i = 0; i < 2; ++i) shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
    // Two teddies were placed but the row is listed once: only the unit that brings the product in
    // asks for it.
    EXPECT_EQ(listed, (std::vector<ShelfDetails*>{&shelf}));
    EXPECT_TRUE(cart.PlaceUnit(Unit(itemsName::Candy_Guava), Item(itemsName::Candy_Guava)).Placed());
    EXPECT_EQ(cart.shelfData.ItemCount, 1);
    // The cart's Grid1 layout has a single slot, so the second candy finds no room.
    EXPECT_EQ(cart.PlaceUnit(Unit(itemsName::Candy_Guava), Item(itemsName::Candy_Guava)).refusal,
              ShelfRefusal::NoSpace);
    // Still just the shelf from before, although the cart accepted a product in between.
    EXPECT_EQ(listed.size(), 1u);
}

}  // namespace

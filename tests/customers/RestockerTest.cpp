// The hired restocker: which boxes it takes (only those lying free with goods), where their
// goods go (the row already holding the product first, each unit through the shelf rule and
// saved), the emptied box thrown away, what a box it cannot finish comes to, its price rule,
// the hire across a restart, and a day start while it carries a box.
#include <gtest/gtest.h>

#include "core/CurrencyManager.h"
#include "customers/Restocker.h"
#include "day/DayLog.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ShelfFiles.h"
#include "tests/customers/ShoppersFixture.h"

namespace daytest {
namespace {

using core::itemsName;
using customers::Restocker;
using shopfloor::InteractableObject;
using State = Restocker::RestockerState;

// The tests hire through the staff window's button, step the engine and then read the scene.
// Boxes, rows and item data belong to the running scene, so look them up after StartGameScene()
// and again after a restart.
class RestockerTest : public ShoppersTest {
protected:
    Restocker& Worker() { return *Restocker::Instance; }
    void OpenStaffWindow(float cash = 500, int energy = 100) {
        // Level, money, energy and both keys are written before StartGameScene(), so the scene
        // starts with them in place.
        SeedReturningPlayer(cash, energy, core::GameManager::kRestockerLevel);
        Prefs().SetInt(Restocker::kUnlockedKey, 1);
        Prefs().DeleteKey(Restocker::kHireDayKey);  // each start is a day nobody was hired for yet
        StartGameScene();
        StepFor(3.5);  // the restocker's start-up
        // A failed ASSERT leaves this helper but not the calling test, whose own ASSERT on the
        // hire button is the next stop.
        ASSERT_TRUE(Press("OpenStaffBtn"));
        Step();
    }
    // Takes the first box with exactly this name that is not destroyed. Null is a normal answer:
    // the first test waits for it as the sign that the box is gone.
    InteractableObject* BoxNamed(const std::string& name) {
        for (InteractableObject* box : engine().FindObjectsOfType<InteractableObject>(true))
            if (box->gameObject().name == name && !box->gameObject().IsDestroyed()) return box;
        return nullptr;
    }
    // The rows that take the product, in the order the store lists them.
    std::vector<ShelfDetails*> RowsFor(itemsName product) {
        // The product's enum value is its index in itemData.
        core::ItemData& item = core::GameManager::Instance->itemData[static_cast<size_t>(product)];
        std::vector<ShelfDetails*> rows;
        // HasRoom() leaves out rows that are full, so the list holds for the moment of the call.
        // Ask again after Put().
        for (ShelfDetails* shelf : engine().FindObjectsOfType<ShelfDetails>())
            if (Restocker::HasRoom(*shelf, item)) rows.push_back(shelf);
        return rows;
    }
    void Put(ShelfDetails& shelf, itemsName product, int units) {
        core::ItemData& item = core::GameManager::Instance->itemData[static_cast<size_t>(product)];
        // Units go in one by one through PlaceUnit(), so the row may refuse one, and a refusal
        // fails here. With 0 units nothing is placed.
        for (int i = 0; i < units; ++i) ASSERT_TRUE(shelf.PlaceUnit(*engine().Instantiate(item.itemPrefab), item).Placed());
        // Placing units directly changes the stock, so the shop is told to look over its goods
        // again.
        Shop().CheckAvailableItemsInShop();
    }
    // Every box but the named one goes, so the restocker has one box to work on.
    void KeepOnly(const std::string& name) {
        for (InteractableObject* box : engine().FindObjectsOfType<InteractableObject>(true))
            if (box->gameObject().name != name) engine().Destroy(&box->gameObject());
        // A step passes between destroying the boxes and whatever the test does next, such as the
        // hire.
        Step();
    }
};

TEST_F(RestockerTest, ItFillsTheRowOfItsProductFirstAndThrowsTheEmptyBoxAway) {
    OpenStaffWindow();
    KeepOnly("StarterBoxBalls");
    const std::vector<ShelfDetails*> rows = RowsFor(itemsName::Balls);
    ASSERT_GE(rows.size(), 2u);
    // With the first row, "fills the matching row first" and "fills in store order" would give the
    // same result. The second row tells them apart.
    ShelfDetails& halfFull = *rows[1];  // not the first the store lists
    Put(halfFull, itemsName::Balls, 2);
    const core::ItemData& balls = core::GameManager::Instance->itemData[static_cast<size_t>(itemsName::Balls)];
    // The room left after the two units just placed. If the row held 8 and the box 10, room would
    // be 6: the row would end at 2 + 6 = 8 and the other 4 units would go to further rows.
    const int room = halfFull.Capacity(balls) - 2;
    // Read before the hire, because the box is destroyed once it is empty.
    const int boxUnits = BoxNamed("StarterBoxBalls")->objectCountinBox->itemCount;
    ASSERT_GT(boxUnits, 0);
    // Counted after Put(), which adds two new units to the store. From here on goods may move but
    // the total must not change.
    const int before = day::DayLog::UnitsInStore(engine());
    ASSERT_TRUE(Press("HireRestockerEnergyBtn"));
    EXPECT_EQ(Prefs().GetInt("energy"), 90);
    // The box is looked up by name at each check, so no pointer to a destroyed object is used.
    ASSERT_TRUE(StepUntil([&] { return !BoxNamed("StarterBoxBalls"); }, 300)) << "the emptied box goes into the trash";
    EXPECT_EQ(halfFull.shelfData.ItemCount, 2 + std::min(room, boxUnits)) << "the row holding balls is filled first";
    int onRows = 0;
    for (ShelfDetails* shelf : engine().FindObjectsOfType<ShelfDetails>()) onRows += shelf->shelfData.ItemCount;
    // This sum over all rows relies on the two balls being the only units on shelves before the
    // hire.
    EXPECT_EQ(onRows, 2 + boxUnits) << "the rows gain what the box lost";
    EXPECT_EQ(day::DayLog::UnitsInStore(engine()), before);
    // Each unit was saved as it went: the row's file holds what the row holds.
    const int products = static_cast<int>(core::GameManager::Instance->itemData.size());
    // The row's saved text is kept in the prefs under its myUniqueId. Reading it back checks what
    // a restart would load, not the live count.
    auto saved = shopfloor::ShelfFiles::Read(Prefs().GetString(halfFull.myUniqueId), products);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ItemCount, halfFull.shelfData.ItemCount);
}

TEST_F(RestockerTest, BoxesItNeverTakes) {
    OpenStaffWindow();
    InteractableObject* balls = BoxNamed("StarterBoxBalls");
    InteractableObject* aqua = BoxNamed("StarterBoxAquaMen");
    InteractableObject* juice = BoxNamed("StarterBoxOrangeJuice");
    ASSERT_TRUE(balls && aqua && juice);
    // The box must qualify first, so that each refusal below comes from the one thing changed.
    EXPECT_TRUE(Restocker::Qualifies(*balls)) << "lying free with goods";
    shopfloor::GrabItem::instance->Grab(*aqua);  // in the player's hands
    // Emptied: its units are gone (the count follows the units in it).
    while (juice->objectCountinBox->gameObject().ChildCount() > 0) {
        platform::GameObject* unit = juice->objectCountinBox->gameObject().Child(0);
        // Detaching the unit lowers the child count at once, and that is what ends the loop.
        unit->SetParent(nullptr);
        engine().Destroy(unit);
    }
    juice->objectCountinBox->Recount();
    ASSERT_EQ(juice->objectCountinBox->itemCount, 0);
    struct Case {
        const char* what;
        InteractableObject* box;
    };
    for (const Case& c : {Case{"in the player's hands", aqua}, Case{"empty", juice}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Restocker::Qualifies(*c.box));
    }
    // Each flag is set, checked and put back before the next, so no refusal can come from an
    // earlier one.
    balls->isPickedByRestocker = true;
    EXPECT_FALSE(Restocker::Qualifies(*balls)) << "already carried";
    balls->isPickedByRestocker = false;
    balls->isFurniture = true;
    EXPECT_FALSE(Restocker::Qualifies(*balls)) << "furniture";
    balls->isFurniture = false;
    // Trashing comes last because, unlike the flags, it is not put back. The box is still in that
    // state when the restocker is hired.
    balls->Trash({0, 0, 0});
    EXPECT_FALSE(Restocker::Qualifies(*balls)) << "on its way into the trash";
    // Hired now, it leaves all three where they are.
    const float juiceAt = juice->gameObject().Position().x;
    ASSERT_TRUE(Press("HireRestockerEnergyBtn"));
    StepFor(10);
    EXPECT_EQ(Worker().currentBox.Get(), nullptr);
    EXPECT_EQ(shopfloor::GrabItem::instance->itemInHand.Get(), &aqua->gameObject());
    EXPECT_FLOAT_EQ(juice->gameObject().Position().x, juiceAt);
}

TEST_F(RestockerTest, ABoxNoRowHasRoomForStaysWhereItIs) {
    OpenStaffWindow();
    KeepOnly("StarterBoxBalls");
    // Every row that could take balls is full of them already.
    const core::ItemData& balls = core::GameManager::Instance->itemData[static_cast<size_t>(itemsName::Balls)];
    // RowsFor() runs once, before the loop, so filling the rows does not alter the list being
    // walked.
    for (ShelfDetails* row : RowsFor(itemsName::Balls)) Put(*row, itemsName::Balls, row->Capacity(balls) - row->shelfData.ItemCount);
    ASSERT_TRUE(RowsFor(itemsName::Balls).empty());
    InteractableObject* box = BoxNamed("StarterBoxBalls");
    const platform::Vector3 at = box->gameObject().Position();
    ASSERT_TRUE(Press("HireRestockerEnergyBtn"));
    StepFor(10);
    // Asks the space rule directly, which ties the untouched box to the lack of room and not to a
    // restocker that was slow to start.
    EXPECT_FALSE(Worker().HasShelfSpaceForBox(*box));
    EXPECT_EQ(Worker().currentBox.Get(), nullptr) << "never fetched";
    EXPECT_NEAR(box->gameObject().Position().x, at.x, 0.01);
}

TEST_F(RestockerTest, WhatNoRowHasRoomForGoesBackToTheDeliveryAreaWithItsCount) {
    OpenStaffWindow();
    KeepOnly("StarterBoxBalls");
    const core::ItemData& balls = core::GameManager::Instance->itemData[static_cast<size_t>(itemsName::Balls)];
    // Three free slots for balls in the whole store.
    int left = 3;
    for (ShelfDetails* row : RowsFor(itemsName::Balls)) {
        // Deals the three free slots out over the rows in order. With 2, 6 and 6 free, the first
        // row keeps 2 and gets none, the second keeps 1 and gets 5, and the third keeps 0 and gets
        // 6.
        const int free = row->Capacity(balls) - row->shelfData.ItemCount;
        const int keep = std::min(left, free);
        left -= keep;
        Put(*row, itemsName::Balls, free - keep);
    }
    InteractableObject* box = BoxNamed("StarterBoxBalls");
    const int units = box->objectCountinBox->itemCount;
    // The box must hold more than the three slots, or it would be emptied and thrown away instead
    // of put back.
    ASSERT_GT(units, 3);
    const int before = day::DayLog::UnitsInStore(engine());
    ASSERT_TRUE(Press("HireRestockerEnergyBtn"));
    // Wait for the pick-up first: the flag is also false before it, so the second wait alone would
    // pass at once.
    ASSERT_TRUE(StepUntil([&] { return box->isPickedByRestocker; }, 120));
    ASSERT_TRUE(StepUntil([&] { return !box->isPickedByRestocker; }, 120));
    EXPECT_EQ(box->objectCountinBox->itemCount, units - 3);
    // Distance over the floor, x plus z. Height is left out.
    EXPECT_LT(std::abs(box->gameObject().Position().x - Worker().deliveryArea.x) +
                  std::abs(box->gameObject().Position().z - Worker().deliveryArea.z),
              0.01f)
        << "put back on the delivery table";
    EXPECT_EQ(day::DayLog::UnitsInStore(engine()), before);
    StepFor(20);
    EXPECT_FALSE(box->isPickedByRestocker) << "not fetched again while no row has room";
    EXPECT_FALSE(box->gameObject().IsDestroyed());
}

TEST_F(RestockerTest, ABelowCostProductNeverPricedIsPricedAtTwiceItsCost) {
    OpenStaffWindow();
    KeepOnly("StarterBoxBalls");
    core::ItemData& balls = core::GameManager::Instance->itemData[static_cast<size_t>(itemsName::Balls)];
    const std::string key = core::PriceKey(itemsName::Balls);
    Prefs().DeleteKey(key);
    // Both conditions of the rule are set up: no stored price, and a live price under cost. With a
    // cost of 4 the price is 2 here and must become 8.
    balls.price = balls.cost / 2;
    ASSERT_TRUE(Press("HireRestockerEnergyBtn"));
    ASSERT_TRUE(StepUntil([&] { return Prefs().HasKey(key); }, 120));
    EXPECT_NEAR(Prefs().GetFloat(key), 2 * balls.cost, 0.001);
    // The live price must follow the stored one, or the store would sell at the old price until it
    // was loaded again.
    EXPECT_NEAR(balls.price, 2 * balls.cost, 0.001);
}

TEST_F(RestockerTest, APriceThePlayerStoredIsKept) {
    OpenStaffWindow();
    KeepOnly("StarterBoxAquaMen");
    const std::string aquaKey = core::PriceKey(itemsName::Aqua_Men);
    // Below cost as in the test before, but now with a stored key: that key is what must stop the
    // new price.
    Prefs().SetFloat(aquaKey, 0.5f);  // the player's own price, below cost
    ASSERT_TRUE(Press("HireRestockerEnergyBtn"));
    // Placing is the state waited for, and two more seconds give the restocker time to work at the
    // shelf before the price is read.
    ASSERT_TRUE(StepUntil([&] { return Worker().state == State::Placing; }, 120));
    StepFor(2);
    EXPECT_FLOAT_EQ(Prefs().GetFloat(aquaKey), 0.5f);
}

TEST_F(RestockerTest, HiringOnceADayForTenEnergyAndTheHireAcrossARestart) {
    // Ten energy pays for exactly one hire and leaves 0.
    OpenStaffWindow(500, 10);
    ASSERT_TRUE(Press("HireRestockerEnergyBtn"));
    EXPECT_TRUE(Worker().isHierd);
    EXPECT_EQ(Prefs().GetInt("energy"), 0);
    // Called directly and not through a button, so the method's own check for an existing hire is
    // what gets tested.
    Worker().WatchVideorESTOCKER(false);
    EXPECT_NEAR(Prefs().GetFloat("cash"), 500, 0.001) << "already hired: nothing is charged";
    Step();
    EXPECT_TRUE(Shown("RestockerOnDuty"));
    Restart();
    // OpenStaffWindow() must not be used here: it deletes the hire-day key, and the hire would be
    // lost with it.
    StartGameScene();
    StepFor(3.5);
    EXPECT_TRUE(Worker().isHierd) << "hired for the whole day";
    Clock().StartDay();
    EXPECT_FALSE(Worker().isHierd);
    // The second restart shows that the end of the hire was saved too, and did not just clear the
    // flag in memory.
    Restart();
    StartGameScene();
    StepFor(3.5);
    EXPECT_FALSE(Worker().isHierd);
}

TEST_F(RestockerTest, ADayStartWhileItCarriesPutsTheBoxDownWithItsGoodsAndSendsItHome) {
    OpenStaffWindow();
    KeepOnly("StarterBoxBalls");
    const int before = day::DayLog::UnitsInStore(engine());
    ASSERT_TRUE(Press("HireRestockerEnergyBtn"));
    InteractableObject* box = BoxNamed("StarterBoxBalls");
    ASSERT_TRUE(StepUntil([&] { return box->isPickedByRestocker; }, 120));
    StepFor(0.5);
    // Read after the pick-up, so the comparison below is with what the box held at the moment the
    // day started.
    const int inBox = box->objectCountinBox->itemCount;
    ASSERT_GT(inBox, 0);
    Clock().StartDay();
    // Checked with no step after StartDay(), so the box has to be put down within that call.
    EXPECT_FALSE(box->isPickedByRestocker);
    EXPECT_NE(box->gameObject().Parent(), Worker().handsParent.Get());
    EXPECT_EQ(box->objectCountinBox->itemCount, inBox) << "put down as it was";
    EXPECT_EQ(day::DayLog::UnitsInStore(engine()), before);
    EXPECT_FALSE(Worker().isHierd);
    const auto text = platform::Files::ReadAllText(platform::DataFolder::Path() / "PlacedItems.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("StarterBoxBalls"), std::string::npos) << "where it lies is saved";
    // Leaving takes time, so isFired is waited for, while isHierd is already false right after the
    // day start.
    ASSERT_TRUE(StepUntil([&] { return Worker().isFired; }, 60)) << "it walks home";
    StepFor(5);
    EXPECT_FALSE(box->isPickedByRestocker) << "it does not take up the box again";
}

}  // namespace
}  // namespace daytest

// Furniture bought on the laptop: unpacking into placement, where it may stand, turning,
// placing, selling, picking a placed piece up again, and the store's layout across a restart.
#include "shopfloor/GrabItem.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/Rack.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/RackPlacementController.h"
#include "shopfloor/RackSaveManager.h"
#include "shopfloor/ShelfDetails.h"
#include "tests/supply/FurnitureFixture.h"

namespace supplytest {
namespace {

// Takes one rack through a refusal and then a success without unpacking again, which shows that a
// refused PlaceRack leaves the placement running.
TEST_F(FurnitureTest, AnInvalidSpotRefusesThePlaceButtonAndAValidOneTakesThePiece) {
    Start(200);
    BuyAndHold("Toy Rack");
    StandAt({0, 0, -5.5f});  // one unit ahead lies the way in: no place for a rack
    RackMovement& piece = Unpack();
    StepFor(0.3);
    EXPECT_FALSE(Placement().isValid);
    // The button itself has to refuse: isValid being false is not enough if PlaceRack ignores it.
    EXPECT_FALSE(Placement().PlaceRack());
    EXPECT_TRUE(Placement().isRackMovable) << "the piece stays in placement";
    StandAt({0, 0, -1});
    StepFor(0.3);
    EXPECT_TRUE(Placement().isValid);
    // The piece follows the player while in placement: -1 plus one unit ahead gives z = 0.
    EXPECT_NEAR(piece.gameObject().Position().z, 0, 0.05);
    Placement().RotateRack(90);
    ASSERT_TRUE(Placement().PlaceRack());
    EXPECT_FALSE(Placement().isRackMovable);
    EXPECT_TRUE(shopfloor::GrabItem::instance->HandsEmpty()) << "the packaging went";
    // The four shelves are children of the placed piece, so they move and go with it.
    EXPECT_EQ(piece.gameObject().GetComponentsInChildren<shopfloor::ShelfDetails>(true).size(), 4u);
    EXPECT_GT(piece.rackUniqueId, 7) << "a number no fixture of the store has";
}

// Saves a rack, a turned plant and three moved boxes, restarts, and compares against values copied
// before the restart. Cash of 300 covers both purchases, 80 for the rack and 25 for the plant.
TEST_F(FurnitureTest, APlacedRackARotatedDecorationAndLooseBoxesComeBackWhereTheyWere) {
    Start(300);
    BuyAndHold("Toy Rack");
    StandAt({0, 0, -1});
    RackMovement& rack = Unpack();
    ASSERT_TRUE(Placement().PlaceRack());
    // Read after PlaceRack, so the comparison uses the spot the rack really took and not the one
    // it hovered at.
    const Vector3 rackAt = rack.gameObject().Position();
    const int rackNumber = rack.rackUniqueId;
    BuyAndHold("Potted Plant");
    StandAt({-5, 0, 3});
    RackMovement& plant = Unpack();
    // Turned so that a layout restored without its rotation would show up in the yaw check below.
    Placement().RotateRack(-90);
    ASSERT_TRUE(Placement().PlaceRack());
    const Vector3 plantAt = plant.gameObject().Position();
    const float plantYaw = plant.gameObject().EulerAngles().y;
    // Three boxes lying on the floor, one of them partly emptied.
    std::vector<std::pair<std::string, Vector3>> boxes = {{"StarterBoxBalls", {2, 0.3f, -2}},
                                                          {"StarterBoxOrangeJuice", {-2, 0.3f, -2}},
                                                          {"StarterBoxAquaMen", {4, 0.3f, -1}}};
    for (auto& [name, at] : boxes) harness->engine().Find(name)->SetPosition(at);
    StepFor(2);
    // The boxes may drop or slide during the 2 s, so the positions asked for are replaced by the
    // ones where they came to rest; those are what the save has to bring back.
    for (auto& [name, at] : boxes) at = harness->engine().Find(name)->Position();
    // One unit has left the box (as onto a shelf): the box counts its units by what it holds.
    auto* goods = harness->engine().Find("StarterBoxAquaMen")->GetComponentInChildren<shopfloor::ObjectCountinBox>();
    // Takes a unit out of the box without touching any counter; itemCount has to follow from the
    // contents and read 11 after the next frames.
    harness->engine().Destroy(goods->FirstUnit());
    StepFor(0.1);
    ASSERT_EQ(goods->itemCount, 11);

    // The restart destroys the whole scene, so rack, plant and goods must not be used from here
    // on. Pieces and boxes are looked up again by name, and only the copied numbers and positions
    // carry over.
    RestartAfter(30);
    StepFor(3);
    RackMovement* rackAgain = PieceNamed("furniture_ToyRack");
    RackMovement* plantAgain = PieceNamed("furniture_PottedPlant");
    ASSERT_NE(rackAgain, nullptr);
    ASSERT_NE(plantAgain, nullptr);
    EXPECT_LT((rackAgain->gameObject().Position() - rackAt).Magnitude(), 0.01f);
    // The rows are stored under keys that depend on this number, so a rack with a new one would
    // lose its stock.
    EXPECT_EQ(rackAgain->rackUniqueId, rackNumber) << "its shelves keep their keys";
    EXPECT_LT((plantAgain->gameObject().Position() - plantAt).Magnitude(), 0.01f);
    EXPECT_NEAR(plantAgain->gameObject().EulerAngles().y, plantYaw, 0.5);
    // Boxes get a wider tolerance than furniture, 0.05 against 0.01, as they lie loose on the
    // floor and can settle a little again.
    for (const auto& [name, at] : boxes) {
        GameObject* box = harness->engine().Find(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_LT((box->Position() - at).Magnitude(), 0.05f) << name;
    }
    EXPECT_EQ(harness->engine().Find("StarterBoxAquaMen")->GetComponentInChildren<shopfloor::ObjectCountinBox>()->itemCount,
              11);
    // BoxesOf counts only names that begin with box_, and the starter box is called
    // StarterBoxAquaMen. A count of 0 therefore means no second copy was made under the prefab's
    // name.
    EXPECT_EQ(BoxesOf(itemsName::Aqua_Men), 0) << "no box came twice";
}

// The rack costs 80, so selling it once placed pays 40. The same test covers the hold that picks a
// piece up, first too short and then long enough.
TEST_F(FurnitureTest, SellingAPieceReturnsHalfItsCost) {
    Start(200);
    BuyAndHold("Toy Rack");  // 80
    StandAt({0, 0, -1});
    Unpack();
    ASSERT_TRUE(Placement().PlaceRack());
    // Read after the purchase, so the difference at the end is the sale alone.
    const float before = Prefs().GetFloat("cash");
    // Picked up again by holding the move button for 2 s, then sold.
    Placement().Select(*PieceNamed("furniture_ToyRack"));
    Placement().PickObj();
    StepFor(1);
    // Released after 1 s of the 2 s needed, which must end the hold without lifting the piece.
    Placement().PickObjPointerUp();
    StepFor(0.1);
    EXPECT_FALSE(Placement().isRackMovable) << "let go before 2 s: no pick";
    Placement().Select(*PieceNamed("furniture_ToyRack"));
    Placement().PickObj();
    StepFor(2.2);
    ASSERT_TRUE(Placement().isRackMovable);
    Placement().SellBtn();
    EXPECT_EQ(Placement().sellPrice->text, "40.00");
    ASSERT_TRUE(Placement().SellIt());
    EXPECT_NEAR(Prefs().GetFloat("cash"), before + 40, 1e-3);
    StepFor(0.1);
    EXPECT_EQ(PieceNamed("furniture_ToyRack"), nullptr);
}

// Here the piece is sold straight out of placement, before it was ever put down: 25 pays 12.50,
// and the box must leave the hands along with the piece.
TEST_F(FurnitureTest, ANewPieceSoldFromItsBoxReturnsHalfTheBoxPrice) {
    Start(200);
    BuyAndHold("Potted Plant");  // 25
    StandAt({-5, 0, 3});
    Unpack();
    const float before = Prefs().GetFloat("cash");
    Placement().SellBtn();
    ASSERT_TRUE(Placement().SellIt());
    EXPECT_NEAR(Prefs().GetFloat("cash"), before + 12.5f, 1e-3);
    EXPECT_TRUE(shopfloor::GrabItem::instance->HandsEmpty());
}

// A fixture can be moved like a bought piece, but SellBtn must not open the popup for it.
// Cancelling then has to restore the spot from before the pick-up, (3, 0, 2).
TEST_F(FurnitureTest, TheStoresOwnRacksAreNotSoldAndACancelPutsThemBack) {
    Start(200);
    RackMovement* metal = PieceNamed("MetalRack");
    ASSERT_NE(metal, nullptr);
    Placement().Select(*metal);
    Placement().PickObj();
    StepFor(2.2);
    ASSERT_TRUE(Placement().isRackMovable);
    Placement().SellBtn();
    EXPECT_FALSE(Placement().sellPopup->ActiveSelf());
    Placement().CancelPlacement();
    EXPECT_LT((metal->gameObject().Position() - Vector3{3, 0, 2}).Magnitude(), 0.01f) << "back where it stood";
}

TEST_F(FurnitureTest, CancellingANewPieceGivesItsBoxBack) {
    Start(200);
    shopfloor::InteractableObject& box = BuyAndHold("Potted Plant");
    StandAt({-5, 0, 3});
    Unpack();
    // Unpacking hides the box and does not destroy it, which is why the same reference can be
    // checked again after the cancel.
    EXPECT_FALSE(box.gameObject().ActiveSelf());
    Placement().CancelPlacement();
    StepFor(0.1);
    EXPECT_TRUE(box.gameObject().ActiveSelf());
    EXPECT_EQ(PieceNamed("furniture_PottedPlant"), nullptr);
    EXPECT_FALSE(Placement().isRackMovable);
}

// Each text goes into both layout files in turn: JSON cut short, no JSON at all, and valid JSON
// whose top level is a list where an object is expected. Loading must log an error for each file
// and keep the built-in racks and boxes.
TEST_F(FurnitureTest, UnreadableLayoutFilesLeaveTheStoreAsBuilt) {
    const std::string broken[] = {"", "{\"racks\": [", "not json", "[]"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // The running harness is closed before its data folder is deleted, and Open then makes a
        // new one without a scene. The files are thus in place before Start loads the scene that
        // reads them.
        harness.reset();
        platform::Files::DeleteFolder(dir);
        Open();
        ASSERT_TRUE(platform::Files::WriteAllText(dir / "rack_save_data.json", text));
        ASSERT_TRUE(platform::Files::WriteAllText(dir / "PlacedItems.json", text));
        // Made anew in each pass and before Start, so it catches the errors logged while loading
        // and none from the pass before.
        platform::LogCapture log;
        Start(40);
        EXPECT_NE(harness->engine().Find("StarterBoxBalls"), nullptr) << "the store keeps its own boxes";
        EXPECT_NE(PieceNamed("MetalRack"), nullptr);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Failed to load rack data"));
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Failed to load placed items"));
    }
}

TEST_F(FurnitureTest, SavedPiecesAndBoxesOutsideTheStoreComeBackInsideAndUnknownOnesAreSkipped) {
    Open();
    // Piece a lies far outside and is pulled back to x of 8 or less. Piece b repeats number 20, c
    // names a prefab that does not exist, and d claims number 2, which belongs to a fixture; these
    // three are dropped, leaving one rack.
    ASSERT_TRUE(platform::Files::WriteAllText(dir / "rack_save_data.json", R"({"racks": [
        {"id": "a", "position": {"x": 90, "y": 0, "z": 1}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1},
         "prefabName": "furniture_ToyRack", "rackUniqueId": 20, "isInScene": false, "isWoodenn": false},
        {"id": "b", "position": {"x": 0, "y": 0, "z": 1}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 0},
         "prefabName": "furniture_ToyRack", "rackUniqueId": 20, "isInScene": false, "isWoodenn": false},
        {"id": "c", "position": {"x": 0, "y": 0, "z": 4}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1},
         "prefabName": "furniture_Spaceship", "rackUniqueId": 21, "isInScene": false, "isWoodenn": false},
        {"id": "d", "position": {"x": 0, "y": 0, "z": 4}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1},
         "prefabName": "furniture_ToyRack", "rackUniqueId": 2, "isInScene": false, "isWoodenn": false}]})"));
    // The first box is brought in from z = -400 to -8 or more with its 5 units, the second has its
    // 900 units cut to 20, and the third has a name no prefab answers to, so it is logged and
    // skipped.
    ASSERT_TRUE(platform::Files::WriteAllText(dir / "PlacedItems.json", R"({"items": [
        {"prefabName": "box_Balls", "position": {"x": 0, "y": 0.2, "z": -400}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1}, "itemCount": 5},
        {"prefabName": "box_Balls", "position": {"x": 1, "y": 0.2, "z": 1}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1}, "itemCount": 900},
        {"prefabName": "../../etc/passwd", "position": {"x": 0, "y": 0.2, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1}, "itemCount": 1}]})"));
    platform::LogCapture log;
    Start(40);
    std::vector<RackMovement*> racks;
    for (auto* piece : harness->engine().FindObjectsOfType<RackMovement>(true))
        if (piece->gameObject().name == "furniture_ToyRack") racks.push_back(piece);
    ASSERT_EQ(racks.size(), 1u) << "a second piece with number 20 and one with a fixture's number are skipped";
    EXPECT_LE(racks[0]->gameObject().Position().x, 8.0f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Prefab 'furniture_Spaceship' not found in RackSaveManager."));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Prefab not found: ../../etc/passwd"));
    std::vector<shopfloor::ObjectCountinBox*> balls;
    for (auto* box : harness->engine().FindObjectsOfType<shopfloor::InteractableObject>(true))
        if (box->gameObject().name == "box_Balls") balls.push_back(box->objectCountinBox.Get());
    ASSERT_EQ(balls.size(), 2u);
    for (auto* goods : balls) EXPECT_GE(goods->Box().Position().z, -8.0f);
    // The search promises no order, so either box may come first.
    EXPECT_TRUE((balls[0]->itemCount == 5 && balls[1]->itemCount == 20) ||
                (balls[0]->itemCount == 20 && balls[1]->itemCount == 5));
    // A readable list replaces the store's own boxes, unlike the unreadable files in the test
    // above, which leave them standing.
    EXPECT_EQ(harness->engine().Find("StarterBoxBalls"), nullptr) << "the file lists every box of the store";
}

}  // namespace
}  // namespace supplytest

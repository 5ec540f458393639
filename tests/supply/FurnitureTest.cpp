// Furniture bought on the laptop: unpacking into placement, where it may stand, turning,
// placing, selling, picking a placed piece up again, and the store's layout across a restart.
#include <filesystem>
#include <functional>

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

namespace fs = std::filesystem;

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

// The starting racks, and a bought piece after a restart, were made while the player was
// switched off for loading: picked up, they follow the view all the same.
TEST_F(FurnitureTest, AStartingRackAndAPieceMadeAgainAtARestartFollowTheViewWhenPickedUp) {
    Start(300);
    BuyAndHold("Toy Rack");
    StandAt({0, 0, -1});
    Unpack();
    ASSERT_TRUE(Placement().PlaceRack());
    RestartAfter(30);
    for (const char* name : {"MetalRack", "furniture_ToyRack"}) {
        SCOPED_TRACE(name);
        RackMovement* piece = PieceNamed(name);
        ASSERT_NE(piece, nullptr);
        StandAt({-4, 0, -4});
        Placement().Select(*piece);
        Placement().PickObj();
        StepFor(2.2);
        ASSERT_TRUE(Placement().isRackMovable);
        StepFor(0.3);
        const Vector3 at = piece->gameObject().Position();
        EXPECT_NEAR(at.x, -4, 0.3f) << "one unit ahead of the player";
        EXPECT_NEAR(at.z, -3, 0.3f);
        Placement().CancelPlacement();
        StepFor(0.1);
    }
}

// Behind the north, east or west wall a piece touches nothing, yet it is outside the store: it
// shows red and is not placed.
TEST_F(FurnitureTest, APieceBehindAWallIsOutsideTheStoreAndIsNotPlaced) {
    Start(300);
    BuyAndHold("Potted Plant");
    StandAt({-5, 0, 3});
    RackMovement& plant = Unpack();
    const Vector3 outside[] = {{0, 0, 10.7f}, {0, 0, 8.8f}};  // past the north wall, then astride it
    for (const Vector3& at : outside) {
        SCOPED_TRACE(at.z);
        StandAt(at);
        StepFor(0.3);
        EXPECT_FALSE(Placement().isValid);
        EXPECT_FALSE(Placement().PlaceRack());
        EXPECT_TRUE(Placement().isRackMovable);
    }
    for (const Vector3& at : {Vector3{10, 0, 0}, Vector3{-10.5f, 0, 0}}) {
        GameObject* player = harness->engine().Find("Player");
        player->localPosition = at;
        player->localRotation = Quaternion::Euler({0, at.x > 0 ? 90.0f : -90.0f, 0});
        StepFor(0.3);
        EXPECT_FALSE(Placement().PlaceRack()) << at.x;
    }
    StandAt({-5, 0, 3});
    StepFor(0.3);
    EXPECT_TRUE(Placement().isValid);
    EXPECT_TRUE(Placement().PlaceRack());
    EXPECT_LT(plant.gameObject().Position().z, 8);
}

// A rack or a plant may not stand on the checkout queue (a customer would never reach the
// counter), in front of the open/closed board (its button would never show), nor on the
// laptop's, the trash can's or the delivery table's place.
TEST_F(FurnitureTest, NoPieceStandsOnTheQueueTheBoardOrTheStoresOwnPlaces) {
    Start(400);
    struct Spot {
        const char* what;
        Vector3 player;  // the piece follows one unit ahead, along +z
    };
    const Spot spots[] = {{"the last queue place", {2.1f, 0, -7.95f}},
                          {"in front of the board", {3.4f, 0, -8.4f}},
                          {"beside the trash can", {6.2f, 0, 1.0f}}};
    const std::pair<const char*, Vector3> pieces[] = {{"Toy Rack", {-4, 0, 2}}, {"Potted Plant", {-5, 0, -2}}};
    for (const auto& [piece, open] : pieces) {
        BuyAndHold(piece);
        StandAt(open);
        Unpack();
        StepFor(0.3);
        ASSERT_TRUE(Placement().isValid) << piece << " in the open floor";
        for (const Spot& spot : spots) {
            SCOPED_TRACE(std::string(piece) + ": " + spot.what);
            StandAt(spot.player);
            StepFor(0.3);
            EXPECT_FALSE(Placement().isValid);
            EXPECT_FALSE(Placement().PlaceRack());
        }
        StandAt(open);
        StepFor(0.3);
        ASSERT_TRUE(Placement().PlaceRack()) << piece;
        StepFor(0.3);
    }
}

// Opening a furniture box takes the piece into placement with its Place button working at once.
TEST_F(FurnitureTest, ThePlaceButtonWorksAsSoonAsTheBoxIsOpened) {
    Start(300);
    BuyAndHold("Potted Plant");
    StandAt({-5, 0, 3});
    Unpack();
    EXPECT_TRUE(Press("PlaceFurnitureBtn"));
    StepFor(0.1);
    EXPECT_FALSE(Placement().isRackMovable) << "placed";
    EXPECT_NE(PieceNamed("furniture_PottedPlant"), nullptr);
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

// A layout file damaged after the game saved it (cut short, a count written as text, a link out
// of the data folder, beyond the size or the entry cap): the store comes back from the file's
// last good copy with its bought rack and its boxes' counts, the damaged file is kept aside and
// never written over, and what a link points at is neither read nor written.
TEST_F(FurnitureTest, ADamagedLayoutFileFallsBackToItsLastGoodCopyAndIsKeptAside) {
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside.json");
    struct Case {
        const char* what;
        std::function<void(const fs::path& file, const std::string& good)> damage;
    };
    auto write = [](const fs::path& file, const std::string& text) { ASSERT_TRUE(platform::Files::WriteAllText(file, text)); };
    const Case cases[] = {
        {"cut short", [&](const fs::path& f, const std::string& good) { write(f, good.substr(0, good.size() / 2)); }},
        {"a number stored as text",
         [&](const fs::path& f, const std::string& good) {
             std::string text = good;
             for (const char* field : {"\"itemCount\": ", "\"rackUniqueId\": "})
                 if (const size_t at = text.find(field); at != std::string::npos) {
                     const size_t start = at + std::string(field).size(), end = text.find_first_of(",\n}", start);
                     text = text.substr(0, start) + "\"" + text.substr(start, end - start) + "\"" + text.substr(end);
                 }
             write(f, text);
         }},
        {"a link out of the data folder",
         [&](const fs::path& f, const std::string&) {
             write(outside, "{\"racks\": [], \"items\": []}");
             fs::remove(f);
             fs::create_symlink(outside, f);
         }},
        {"beyond the size cap",
         [&](const fs::path& f, const std::string& good) { write(f, good + std::string(5u << 20, ' ')); }},
        {"beyond the entry cap",
         [&](const fs::path& f, const std::string& good) {
             const size_t open = good.find('['), close = good.find("\n  ]");
             std::string entry = good.substr(open + 1, close - open - 1), list;
             for (int i = 0; i < 1500; ++i) list += (i ? "," : "") + entry;
             write(f, good.substr(0, open + 1) + list + good.substr(close));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.reset();
        platform::Files::DeleteFolder(dir);
        fs::remove(outside);
        Start(300);
        BuyAndHold("Toy Rack");
        StandAt({0, 0, -1});
        RackMovement& rack = Unpack();
        ASSERT_TRUE(Placement().PlaceRack());
        const int rackNumber = rack.rackUniqueId;
        auto* goods = harness->engine().Find("StarterBoxAquaMen")->GetComponentInChildren<shopfloor::ObjectCountinBox>();
        harness->engine().Destroy(goods->FirstUnit());
        StepFor(0.1);
        harness.reset();  // the quit saves both files and their copies

        for (const char* name : {"rack_save_data.json", "PlacedItems.json"})
            c.damage(dir / name, platform::Files::ReadAllText(dir / name).value_or(""));
        const std::string outsideBefore = platform::Files::ReadAllText(outside).value_or("");
        platform::LogCapture log;
        RestartAfter(30);
        StepFor(1);
        RackMovement* again = PieceNamed("furniture_ToyRack");
        ASSERT_NE(again, nullptr) << "the bought rack comes back";
        EXPECT_EQ(again->rackUniqueId, rackNumber);
        GameObject* box = harness->engine().Find("StarterBoxAquaMen");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetComponentInChildren<shopfloor::ObjectCountinBox>()->itemCount, 11) << "nothing from nothing";
        EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "is read from its last good copy"));
        harness.reset();
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                aside.push_back(entry.path().filename().string());
        EXPECT_EQ(aside.size(), 2u) << "both damaged files are kept aside";
        EXPECT_EQ(platform::Files::ReadAllText(outside).value_or(""), outsideBefore) << "never written through the link";
    }
    fs::remove(outside);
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

// Pieces put back at load stand clear of each other: one saved on top of a starting rack, two
// saved on the same spot, one behind the north wall (put back inside, where the Glass Display
// stands) and a plant saved on the counter each go to the nearest clear spot; a piece that
// overlaps nothing stays where it was saved.
TEST_F(FurnitureTest, PiecesPutBackAtLoadNeverOverlapAnother) {
    Open();
    auto record = [](const char* id, const char* prefab, int number, Vector3 at) {
        return std::string(R"({"id": ")") + id + R"(", "position": {"x": )" + std::to_string(at.x) +
               R"(, "y": 0, "z": )" + std::to_string(at.z) +
               R"(}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1}, "prefabName": ")" + prefab +
               R"(", "rackUniqueId": )" + std::to_string(number) + R"(, "isInScene": false, "isWoodenn": false})";
    };
    const std::pair<const char*, Vector3> saved[] = {
        {"on the metal rack", {3, 0, 2}},  {"first on one spot", {0, 0, 3}}, {"second on that spot", {0, 0, 3}},
        {"behind the north wall", {0, 0, 11.7f}}, {"in the open", {-3, 0, -1}}};
    std::string racks;
    for (size_t i = 0; i < std::size(saved); ++i)
        racks += (i ? ",\n" : "") + record(saved[i].first, "furniture_ToyRack", 20 + static_cast<int>(i), saved[i].second);
    racks += ",\n" + record("plant", "furniture_PottedPlant", 30, {5.6f, 0, -5});
    ASSERT_TRUE(platform::Files::WriteAllText(dir / "rack_save_data.json", "{\"racks\": [" + racks + "]}"));
    platform::LogCapture log;
    Start(40);

    std::vector<RackMovement*> pieces;
    for (auto* piece : harness->engine().FindObjectsOfType<RackMovement>(true))
        if (!piece->gameObject().IsDestroyed()) pieces.push_back(piece);
    ASSERT_EQ(pieces.size(), 2 + std::size(saved) + 1) << "the starting racks and every saved piece";
    // Every piece's solid shape, then the store's own fixtures and its counter.
    std::vector<std::pair<std::string, platform::Bounds>> solids;
    for (auto* piece : pieces) solids.emplace_back(piece->gameObject().name, piece->meshCollider->Bounds());
    for (const char* fixture : {"PlushStand", "Fridge", "GlassDisplay", "SemiRackNorth", "SemiRackEast", "Counter"}) {
        GameObject* object = harness->engine().Find(fixture);
        ASSERT_NE(object, nullptr) << fixture;
        solids.emplace_back(fixture, object->GetComponent<platform::BoxCollider>()->Bounds());
    }
    constexpr float kFlush = 0.03f;
    for (size_t a = 0; a < pieces.size(); ++a) {
        const platform::Bounds first = solids[a].second;
        for (size_t b = a + 1; b < solids.size(); ++b) {
            const platform::Bounds second = solids[b].second;
            const bool apartX = first.Max().x <= second.Min().x + kFlush || second.Max().x <= first.Min().x + kFlush;
            const bool apartZ = first.Max().z <= second.Min().z + kFlush || second.Max().z <= first.Min().z + kFlush;
            EXPECT_TRUE(apartX || apartZ) << solids[a].first << " overlaps " << solids[b].first << " at "
                                          << first.center.x << ", " << first.center.z;
        }
        EXPECT_TRUE(Placement().StandsClear(*pieces[a])) << pieces[a]->gameObject().name;
    }
    for (auto* piece : pieces) {
        if (piece->rackUniqueId < 20) continue;
        const Vector3 at = piece->gameObject().Position();
        if (piece->rackUniqueId == 24) {
            EXPECT_NEAR(at.x, -3, 1e-3f) << "a piece that overlaps nothing stays put";
            EXPECT_NEAR(at.z, -1, 1e-3f);
        } else if (piece->rackUniqueId != 23) {
            const Vector3 want = piece->rackUniqueId == 30 ? Vector3{5.6f, 0, -5} : saved[piece->rackUniqueId - 20].second;
            EXPECT_LT((Vector3{at.x, 0, at.z} - want).Magnitude(), 3.5f) << "near where it was saved";
        }
        EXPECT_LT(at.z, 8.1f) << "inside the store";
    }
    EXPECT_EQ(PieceNamed("MetalRack")->gameObject().Position().x, 3) << "the starting rack is not moved off its place";
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "overlapped what stands in the store"));
}

// Racks that close the fridge's front in (the fridge against the west wall, a rack along its
// front, one across each end, each too near the wall to walk past): the first two leave a way to
// it, the third would seal it off and is refused though it touches nothing; elsewhere it is placed.
TEST_F(FurnitureTest, APieceThatWouldCutAShelfOffFromTheDoorIsNotPlaced) {
    Start(2000);
    struct Put {
        Vector3 at;  // where the rack stands
        bool across; // turned to run along z
    };
    auto place = [&](const Put& put) {
        BuyAndHold("Toy Rack");
        StandAt(put.at - Vector3{0, 0, 1});
        Unpack();
        if (put.across) Placement().RotateRack(90);
        StepFor(0.3);
        EXPECT_TRUE(Placement().isValid) << "nothing is touched at " << put.at.x << ", " << put.at.z;
        return Placement().PlaceRack();
    };
    ASSERT_TRUE(place({{-5.4f, 0, 4.0f}, true})) << "along the fridge's front, a metre from it";
    ASSERT_TRUE(place({{-6.6f, 0, 5.2f}, false})) << "across its north end";
    platform::LogCapture log;
    EXPECT_FALSE(place({{-6.6f, 0, 2.8f}, false})) << "across its south end the fridge is out of reach";
    EXPECT_TRUE(log.Contains("out of the customers' reach"));
    EXPECT_TRUE(Placement().isRackMovable) << "the piece stays in placement";
    StandAt({-3.5f, 0, -3});
    StepFor(0.3);
    EXPECT_TRUE(Placement().PlaceRack()) << "in the open it is placed";
}

}  // namespace
}  // namespace supplytest

// A piece put down changes the store for everyone in it: the customers walk around it, its rows
// join the stock summary they choose from, and the player's aim finds and stocks them.
#include <algorithm>

#include "customers/Shop_Items_Manger.h"
#include "platform/FirstPersonController.h"
#include "platform/NavMesh.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ShelfDetails.h"
#include "tests/supply/FurnitureFixture.h"

namespace supplytest {
namespace {

using customers::Shop_Items_Manger;
using platform::NavMeshPath;
using shopfloor::ShelfDetails;

constexpr const char* kRack = "furniture_ToyRack";
// The Toy Rack's floor plan, unturned: 1.8 m along x, 0.5 m along z.
constexpr float kHalfWidth = 0.9f, kHalfDepth = 0.25f;

class PlacedFurnitureTest : public FurnitureTest {
protected:
    // A bought Toy Rack placed one unit ahead of a player standing at x, z = -1.
    RackMovement& PlaceRackAt(float x) {
        BuyAndHold("Toy Rack");
        StandAt({x, 0, -1});
        RackMovement& rack = Unpack();
        EXPECT_TRUE(Placement().PlaceRack());
        StepFor(0.1);
        return rack;
    }
    // Picked up by holding the move button for 2 s; the ring fills while the hold lasts and goes
    // once the piece is up.
    void PickUp(RackMovement& piece) {
        Placement().Select(piece);
        Placement().PickObj();
        StepFor(1);
        EXPECT_TRUE(Placement().fillImage->gameObject().ActiveSelf());
        StepFor(1.2);
        ASSERT_TRUE(Placement().isRackMovable);
        EXPECT_FALSE(Placement().fillImage->gameObject().ActiveSelf());
    }

    // A customer's walk across the store along z = -1.6 .. 1.6 at x.
    NavMeshPath WalkAcross(float x) {
        NavMeshPath path;
        auto* nav = harness->engine().GetSystem<platform::NavMesh>();
        EXPECT_TRUE(nav && nav->CalculatePath({x, 0, -1.6f}, {x, 0, 1.6f}, path));
        EXPECT_EQ(path.status, platform::NavMeshPathStatus::Complete);
        return path;
    }
    // Whether the walk passes over the floor plan of an unturned rack standing at (x, 0).
    static bool GoesThroughRackAt(const NavMeshPath& path, float x) {
        for (size_t i = 1; i < path.corners.size(); ++i) {
            const Vector3 a = path.corners[i - 1], b = path.corners[i];
            for (int step = 0; step <= 100; ++step) {
                const Vector3 p = platform::Lerp(a, b, step / 100.0f);
                if (std::abs(p.x - x) < kHalfWidth && std::abs(p.z) < kHalfDepth) return true;
            }
        }
        return false;
    }
    static bool Straight(const NavMeshPath& path) { return path.corners.size() == 2; }

    static bool InSummary(const std::vector<platform::Ref<ShelfDetails>>& list, const ShelfDetails& row) {
        return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.Get() == &row; });
    }
    ShelfDetails& Row(RackMovement& rack, int number) {
        return *rack.gameObject().Find(std::string(kRack) + "Row" + std::to_string(number))->GetComponent<ShelfDetails>();
    }
    // The starter box of balls, opened in the player's hands.
    void HoldOpenBalls() {
        auto* box = harness->engine().Find("StarterBoxBalls")->GetComponent<shopfloor::InteractableObject>();
        shopfloor::GrabItem::instance->Grab(*box);
        StepFor(0.6);
        shopfloor::GrabItem::instance->OpenHeld();
        StepFor(0.6);
    }
    // The view turned onto the middle of the row's board, as the player's look would.
    void AimAt(const ShelfDetails& row) {
        auto* player = harness->engine().Find("Player")->GetComponent<platform::FirstPersonController>();
        const Vector3 eye = player->cameraObject->Position();
        const Vector3 d = row.gameObject().Position() + Vector3{0, 0.1f, 0} - eye;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        player->SetLook(std::atan2(d.x, d.z) * 57.29578f, -std::atan2(d.y, flat) * 57.29578f);
        StepFor(0.3);
    }
};

TEST_F(PlacedFurnitureTest, CustomersWalkAroundAPlacedRackAndThroughWhereItStoodBefore) {
    Start(400);
    ASSERT_TRUE(Straight(WalkAcross(0)));
    RackMovement& rack = PlaceRackAt(0);
    NavMeshPath around = WalkAcross(0);
    EXPECT_FALSE(Straight(around));
    EXPECT_FALSE(GoesThroughRackAt(around, 0)) << "the walk keeps off the new rack";

    // Carried away and put down 4 m along: the old spot is open, the new one walked around.
    PickUp(rack);
    EXPECT_TRUE(Straight(WalkAcross(0))) << "nobody walks around a piece in the player's hands";
    StandAt({-4, 0, -1});
    ASSERT_TRUE(Placement().PlaceRack());
    StepFor(0.1);
    EXPECT_TRUE(Straight(WalkAcross(0)));
    EXPECT_FALSE(GoesThroughRackAt(WalkAcross(-4), -4));
    EXPECT_FALSE(Straight(WalkAcross(-4)));

    PickUp(*PieceNamed(kRack));
    Placement().SellBtn();
    ASSERT_TRUE(Placement().SellIt());
    StepFor(0.1);
    EXPECT_TRUE(Straight(WalkAcross(-4))) << "a sold piece leaves the floor free";
}

TEST_F(PlacedFurnitureTest, TheRowsOfABoughtRackJoinTheStockSummaryAndLeaveItWhenSold) {
    Start(400);
    RackMovement& rack = PlaceRackAt(0);
    Shop_Items_Manger& shop = *Shop_Items_Manger::Instance;
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(InSummary(shop.shelfDetails, Row(rack, row))) << "row " << row << " is listed at once";

    HoldOpenBalls();
    ShelfDetails& second = Row(rack, 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(shopfloor::GrabItem::instance->PlaceOne(&second).placed);
        StepFor(0.2);
    }
    StepFor(1);
    EXPECT_TRUE(InSummary(shop.shelfDetailsForUnits, second)) << "customers may buy from it";
    const int ballsOnShelves = shop.itemsCount[static_cast<size_t>(itemsName::Balls)];
    EXPECT_GE(ballsOnShelves, 5);

    // Back after a restart, the stocked row is in the summary the customers choose from.
    const int rackNumber = rack.rackUniqueId;
    RestartAfter(10);
    StepFor(Shop_Items_Manger::kStartDelay);
    RackMovement* again = PieceNamed(kRack);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->rackUniqueId, rackNumber);
    ShelfDetails& restored = Row(*again, 2);
    EXPECT_EQ(restored.shelfData.ItemCount, 5);
    EXPECT_TRUE(InSummary(Shop_Items_Manger::Instance->shelfDetailsForUnits, restored));
    EXPECT_EQ(Shop_Items_Manger::Instance->itemsCount[static_cast<size_t>(itemsName::Balls)], ballsOnShelves);

    // Emptied and sold: its rows leave the summary.
    HoldOpenBalls();
    while (shopfloor::GrabItem::instance->ReturnOne(&restored)) StepFor(0.2);
    StepFor(1);
    const size_t listed = Shop_Items_Manger::Instance->shelfDetails.size();
    PickUp(*again);
    Placement().SellBtn();
    ASSERT_TRUE(Placement().SellIt());
    StepFor(0.1);
    const auto& rows = Shop_Items_Manger::Instance->shelfDetails;
    EXPECT_EQ(rows.size(), listed - 4) << "the four rows went with the rack";
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const auto& row) { return static_cast<bool>(row); }));
}

TEST_F(PlacedFurnitureTest, TheAimOutlinesTheRowsOfABoughtRackAndThePlaceButtonStocksThem) {
    Start(400);
    RackMovement& rack = PlaceRackAt(0);
    HoldOpenBalls();
    StandAt({0, 0, -1.2f});
    auto& aim = *shopfloor::LevelManager::Instance;
    for (int number : {2, 3}) {
        SCOPED_TRACE(number);
        ShelfDetails& row = Row(rack, number);
        AimAt(row);
        ASSERT_EQ(aim.SelectedShelfDetails.Get(), &row);
        ASSERT_TRUE(row.HitBox);
        EXPECT_TRUE(row.HitBox->enabled()) << "the aimed row is outlined";
        ASSERT_TRUE(Press("PlaceBtn"));
        StepFor(0.5);
        EXPECT_EQ(row.shelfData.ItemCount, 1);
    }
    // The aim moved on: the row it left is no longer outlined.
    EXPECT_FALSE(Row(rack, 2).HitBox->enabled());
}

}  // namespace
}  // namespace supplytest

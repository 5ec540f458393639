// The store's expansion: the steps on sale at each shop level, bought one after another from the
// stored balance, the walls they take away and the floor they open, across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CurrencyManager.h"
#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "day/ExpensionManager.h"
#include "platform/ContentFolder.h"
#include "platform/NavMesh.h"
#include "platform/Prefs.h"
#include "platform/WorldState.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/RackPlacementController.h"
#include "shopfloor/StoreExpansion.h"
#include "supply/PurchasingShop.h"
#include "tests/supply/FurnitureFixture.h"

namespace daytest {
namespace {

using day::ExpensionManager;
using platform::Vector3;
using shopfloor::StoreExpansion;

// Each test writes the preferences first and starts the scene after, so the store comes up from
// stored values as it would for a returning player. Results are mostly read back from the
// preferences, which are what a restart has to go on.
class ExpansionTest : public supplytest::FurnitureTest {
protected:
    // The shop level counts from zero, so 7 is the eighth level, while owned is a plain number of
    // steps. Both must be stored before StartGameScene, because the scene comes up from them. The
    // wait holds the test back until the orders and the loading are done.
    void StartWith(float cash, int shopLevel, int owned) {
        SeedReturningPlayer(cash, 100, shopLevel);
        Prefs().SetInt(ExpensionManager::kCountKey, owned);
        StartGameScene();
        ASSERT_TRUE(StepUntil([] { return supply::Order_Manager::Instance && Loaded(); }, 5));
    }
    ExpensionManager& Expansion() { return *ExpensionManager::Instance; }
    // The fallback of -1 is a count no test expects, so a key that was never written cannot pass
    // for a store with no steps.
    int Owned() { return Prefs().GetInt(ExpensionManager::kCountKey, -1); }
    float StoredCash() { return Prefs().GetFloat("cash", -1); }
    // An object that is missing and one that is there but inactive both count as not standing.
    bool Standing(const std::string& name) {
        platform::GameObject* o = harness->engine().Find(name);
        return o && o->ActiveInHierarchy();
    }
    // The controls are numbered from zero and the steps from one: the label of ExpensionBuyBtn0
    // belongs to step 1.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (int i = 0; i < core::kExpansionSteps; ++i)
            captions.push_back(TextOf("ExpensionBuyBtn" + std::to_string(i) + "Label"));
        return captions;
    }
    bool CashOfferOpen() { return supply::PurchasingShop::IsOpen(core::GameManager::Instance->cashOfferPanel); }
};

// The step here is an index from zero, so index 2 is the third step and gives "shop level no 8".
// That agrees with the tests below, where stored level 7 is the first to offer three steps.
TEST(ExpansionCaptions, EachStepNamesTheFirstLevelOfTheTableThatOffersIt) {
    std::string error;
    auto levels = core::LevelData::Load(platform::ContentFolder::File(core::GameContent::kLevelsFile), &error);
    ASSERT_TRUE(levels) << error;
    const char* expected[] = {"shop level no 1",  "shop level no 5",  "shop level no 8",  "shop level no 11",
                              "shop level no 15", "shop level no 19", "shop level no 24", "shop level no 29"};
    for (int step = 0; step < core::kExpansionSteps; ++step)
        EXPECT_EQ(ExpensionManager::LevelCaption(*levels, step), expected[step]) << "step " << step;
    EXPECT_EQ(ExpensionManager::LevelCaption(*levels, core::kExpansionSteps), "") << "no level offers a ninth";
}

// With one step owned at the eighth level, index 1 is on sale, index 2 is offered by the level but
// waits for the step before it, and the rest name the level they need. The cash is 0 and the next
// step's control can still be pressed: the balance is looked at on buying, not on showing.
TEST_F(ExpansionTest, ThePanelShowsOwnedStepsTheNextOneAndTheLevelsOfTheRest) {
    StartWith(0, 7, 1);  // the eighth level offers three steps
    supply::PurchasingShop::Instance->OpenProductsPanel();  // the laptop's shop, as the laptop opens it
    ASSERT_TRUE(Press("ExpansionTabBtn"));
    EXPECT_TRUE(Shown("ExpansionTab"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"OWNED", "buy", "Buy Previous License", "shop level no 11",
                                                    "shop level no 15", "shop level no 19", "shop level no 24",
                                                    "shop level no 29"}));
    EXPECT_FALSE(Expansion().expensionBuyBtn[0]->interactable);
    EXPECT_TRUE(Expansion().expensionBuyBtn[1]->interactable);
    EXPECT_FALSE(Expansion().expensionBuyBtn[2]->interactable);
}

struct Purchase {
    float cash;
    bool bought;
};

// FurnitureTest already brings in testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class ExpansionPrice : public ExpansionTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(ExpansionPrice, TheSecondStepIsPaidFromTheStoredBalanceToTheCent) {
    // Stored level 4 is the fifth, the first to offer step 2, and step 1 is owned, so cash alone
    // decides the outcome.
    StartWith(GetParam().cash, 4, 1);
    Expansion().BuyLicense(2);
    StepFor(0.1);
    if (GetParam().bought) {
        EXPECT_EQ(Owned(), 2);
        EXPECT_FLOAT_EQ(StoredCash(), 0);
        EXPECT_FALSE(CashOfferOpen());
    } else {
        EXPECT_EQ(Owned(), 1);
        EXPECT_FLOAT_EQ(StoredCash(), GetParam().cash);
        EXPECT_TRUE(CashOfferOpen());
    }
}

// The step costs 900: exactly that leaves 0, and one cent less buys nothing, leaves the balance
// alone and opens the cash offer.
INSTANTIATE_TEST_SUITE_P(Cash, ExpansionPrice, ::testing::Values(Purchase{900, true}, Purchase{899.99f, false}));

TEST_F(ExpansionTest, OnlyTheNextStepIsSoldAndTheCountNeverFalls) {
    // Stored level 28 is the twenty-ninth, where all eight steps are on offer, so a refusal below
    // comes from the order of the steps and not from the level or the cash.
    StartWith(100000, 28, 2);
    struct Press {
        int step;
        int ownedAfter;
    };
    // Earlier, the same, beyond the last, the next.
    for (const Press p : {Press{1, 2}, Press{2, 2}, Press{0, 2}, Press{9, 2}, Press{4, 2}, Press{3, 3}}) {
        // The presses share one running store, so the successful one stands last: once step 3 is
        // bought, step 4 would be the next in turn and no longer refused.
        Expansion().BuyLicense(p.step);
        EXPECT_EQ(Owned(), p.ownedAfter) << "pressing step " << p.step;
    }
    EXPECT_FLOAT_EQ(StoredCash(), 100000 - 1500) << "only the third step was paid for";
    EXPECT_FALSE(CashOfferOpen()) << "a step out of turn is not a lack of cash";
    EXPECT_FALSE(Standing("ExpansionWallNorth2")) << "the wall step 3 opened stays open";
}

// Step 2 is next in turn and the cash is plentiful, which leaves the level as the only ground for
// refusing it.
TEST_F(ExpansionTest, AStepAboveTheShopLevelIsNotSold) {
    StartWith(100000, 3, 1);  // the fourth level offers one step
    Expansion().BuyLicense(2);
    EXPECT_EQ(Owned(), 1);
    EXPECT_FLOAT_EQ(StoredCash(), 100000);
}

// The count is held between 0 and 8, so 12 becomes 8 and -3 becomes 0. The fallback of -99 in the
// second check shows that the repaired number was really stored.
TEST_F(ExpansionTest, AStoredCountOutsideTheStepsIsRepairedToTheNearest) {
    for (const auto& [stored, repaired] : {std::pair{12, 8}, std::pair{-3, 0}}) {
        Prefs().SetInt(ExpensionManager::kCountKey, stored);
        EXPECT_EQ(ExpensionManager::StoredCount(), repaired) << stored;
        EXPECT_EQ(Prefs().GetInt(ExpensionManager::kCountKey, -99), repaired) << "written back";
    }
}

TEST_F(ExpansionTest, ABoughtStepOpensTheWallOntoFloorCustomersCanWalk) {
    StartWith(1000, 0, 0);
    EXPECT_TRUE(Standing("WallNorth"));
    EXPECT_FALSE(Standing("ExpansionFloor1"));
    auto& mesh = *harness->engine().GetSystem<platform::NavMesh>();
    platform::NavMeshPath path;
    const Vector3 from{0, 0, 0}, into{0, 0, 9.5f};
    // A path may be found that stops short of its target, so either no path or an incomplete one
    // counts as blocked.
    EXPECT_FALSE(mesh.CalculatePath(from, into, path) && path.status == platform::NavMeshPathStatus::Complete);
    Expansion().BuyLicense(1);
    StepFor(0.1);
    EXPECT_EQ(Owned(), 1);
    EXPECT_FALSE(Standing("WallNorth"));
    for (const char* part : {"ExpansionFloor1", "ExpansionWallEast1", "ExpansionWallWest1", "ExpansionWallNorth1"})
        EXPECT_TRUE(Standing(part)) << part;
    EXPECT_FALSE(Standing("ExpansionFloor2"));
    // The old wall stood at z 7.5 and the strip ends at 10.5, so the target at 9.5 lies on the new
    // floor and can be reached only once the wall is gone and the floor is walkable.
    ASSERT_TRUE(mesh.CalculatePath(from, into, path));
    EXPECT_EQ(path.status, platform::NavMeshPathStatus::Complete);
    const auto section = platform::WorldState::SectionOf(harness->engine(), "expansion");
    EXPECT_EQ(section["owned"], 1);
    EXPECT_EQ(section["storeSteps"], 1);
    EXPECT_FLOAT_EQ(section["floorMax"][1].get<float>(), 10.5f) << "the first strip ends 3 m past the old wall";
}

TEST_F(ExpansionTest, ARackInTheNewAreaStaysThereAcrossARestart) {
    StartWith(2000, 0, 0);
    Expansion().BuyLicense(1);
    BuyAndHold("Toy Rack");
    StandAt({0, 0, 8.5f});
    shopfloor::RackMovement& piece = Unpack();
    StepFor(0.3);
    ASSERT_TRUE(Placement().PlaceRack());
    // The name and position are copied before the restart, since afterwards the piece has to be
    // looked up again by name in the new scene.
    const std::string name = piece.gameObject().name;
    const Vector3 placed = piece.gameObject().Position();
    ASSERT_GT(placed.z, 8.5f) << "the piece stands beyond the old north wall";
    RestartAfter(0);
    EXPECT_FALSE(Standing("WallNorth")) << "the bought step stands from the start";
    EXPECT_TRUE(Standing("ExpansionFloor1"));
    shopfloor::RackMovement* back = PieceNamed(name);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->gameObject().Position().z, placed.z, 0.01);
    EXPECT_NEAR(back->gameObject().Position().x, placed.x, 0.01);
}

}  // namespace
}  // namespace daytest

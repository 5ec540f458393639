// The grown store played through: the first two expansion steps bought on the laptop, the game
// started again with the steps standing, a rack put on the new floor and stocked from a
// delivered box, the game closed and started again, and customers of the opened store taking
// goods from that rack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "day/TimerScript.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/ShelfDetails.h"
#include "tests/supply/FurnitureFixture.h"

namespace daytest {
namespace {

using core::itemsName;
using shopfloor::ShelfDetails;

class GrownStoreScriptTest : public supplytest::FurnitureTest {
protected:
    // The rows of the piece of that name, as the store holds them now.
    std::vector<ShelfDetails*> RowsOf(const std::string& piece) {
        std::vector<ShelfDetails*> rows;
        for (ShelfDetails* row : harness->engine().FindObjectsOfType<ShelfDetails>(true))
            if (const platform::GameObject* parent = row->gameObject().Parent();
                parent && parent->name == piece && !row->gameObject().IsDestroyed())
                rows.push_back(row);
        return rows;
    }
    int UnitsOn(const std::string& piece) {
        int units = 0;
        for (ShelfDetails* row : RowsOf(piece)) units += row->shelfData.ItemCount;
        return units;
    }
};

TEST_F(GrownStoreScriptTest, TwoStepsARackOnTheNewFloorARestartAndCustomersBuyFromIt) {
    SeedReturningPlayer(5000, 100, 4);  // the fifth level sells the first two steps
    StartGameScene();
    ASSERT_TRUE(StepUntil([] { return supply::Order_Manager::Instance && Loaded(); }, 5));
    ASSERT_EQ(PlayScript("walk-to LaptopTable\naim LaptopTable\nwait 0.3\npress LaptopBtn\nwait 0.5\n"
                         "press ExpansionTabBtn\nwait 0.2\npress ExpensionBuyBtn0\nwait 0.2\n"
                         "press ExpensionBuyBtn1\nwait 0.2\nexpect pref int expensionCount 2\n"
                         "expect world expansion.storeSteps 2\n"),
              0);
    RestartAfter(0);  // the laptop left behind; the steps stand from the start
    BuyAndHold("Toy Rack");
    StandAt({0, 0, 10.5f});  // the rack goes a step ahead, onto the second step's floor
    shopfloor::RackMovement& piece = Unpack();
    StepFor(0.3);
    ASSERT_TRUE(Placement().PlaceRack());
    const std::string name = piece.gameObject().name;
    ASSERT_GT(piece.gameObject().Position().z, 11.1f) << "the rack stands beyond the first step's north wall";
    const size_t rows = RowsOf(name).size();
    ASSERT_GT(rows, 0u);

    const std::string row = RowsOf(name).front()->gameObject().name;
    ASSERT_TRUE(Buy(itemsName::Aqua_Men, 1));
    StepFor(0.5);
    ASSERT_TRUE(Orders().SpeedUpGiveReward(Orders().orderDetailSo.front().path));
    ASSERT_TRUE(StepUntil([&] { return BoxesOf(itemsName::Aqua_Men) > 0; }, 5));
    for (auto* box : harness->engine().FindObjectsOfType<shopfloor::InteractableObject>())
        if (box->gameObject().name.rfind("box_Aqua_Men", 0) == 0) shopfloor::GrabItem::instance->Grab(*box);
    StepFor(0.6);
    shopfloor::GrabItem::instance->OpenHeld();
    StepFor(0.3);
    ASSERT_EQ(PlayScript("walk-to " + row + "\naim " + row +
                         "\nwait 0.5\nrepeat 8\npress PlaceBtn\nwait 0.2\nend\n"
                         "wait 1\n"),
              0);
    const int stocked = UnitsOn(name);
    ASSERT_GT(stocked, 0) << "the units went onto the new rack";

    RestartAfter(0);
    EXPECT_EQ(PlayScript("expect pref int expensionCount 2\nexpect world expansion.storeSteps 2\n"), 0);
    ASSERT_EQ(RowsOf(name).size(), rows) << "the rack is back on the new floor";
    EXPECT_EQ(UnitsOn(name), stocked) << "its goods are back on it";

    day::TimerScript::instance->OpenCloseShop(false);
    EXPECT_TRUE(StepUntil([&] { return UnitsOn(name) < stocked; }, 300))
        << "no customer took goods from the new rack";
}

}  // namespace
}  // namespace daytest

// What a customer carries stays on its bill whatever its walk does afterwards.
#include <gtest/gtest.h>

#include "tests/customers/ShoppersFixture.h"

namespace daytest {
namespace {

class CustomerBillTest : public ShoppersTest {};

TEST_F(CustomerBillTest, ARowFoundBareAfterItsPickKeepsWhatTheCustomerTookOnItsBill) {
    StartDay(2);
    Stock(1);
    ShelfDetails& row = *StockedRows().at(0);
    const core::itemsName product = row.shelfData.myitemName;
    NPC_Controller& npc = Carrying(1, {{&row, 2}});
    // The row has been emptied since, and the customer, back at it before the step after its
    // pick has counted the entry, looks at the bare row again.
    TakeOff(row, row.shelfData.ItemCount);
    ASSERT_TRUE(row.IsEmpty());
    npc.currentPickupIndex = 0;
    npc._shelfDetails = &row;
    npc.canPickupItem = true;
    ASSERT_TRUE(StepUntil([&] { return !npc.canPickupItem; }, 5));
    const auto goods = npc.GoodsToPay();
    ASSERT_EQ(goods.size(), 1u) << "the units it carries are still billed";
    EXPECT_EQ(goods[0].product, product);
    EXPECT_EQ(goods[0].unitCount, 2);
    EXPECT_EQ(npc.carriedUnits, 2);
}

}  // namespace
}  // namespace daytest

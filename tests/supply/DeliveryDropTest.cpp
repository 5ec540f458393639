// Delivered boxes come down on the delivery table, however many deliveries the day brings and
// whatever already lies there: each delivery picks a spot of the table clear of the boxes on it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/ItemsName.h"
#include "platform/GameObject.h"
#include "shopfloor/InteractableObject.h"
#include "supply/CartManager.h"
#include "tests/support/GameWorld.h"

namespace {

using core::itemsName;

class DeliveryDropTest : public testworld::GameWorld {};

TEST_F(DeliveryDropTest, BoxesOfSeveralDeliveriesAllLandOnTheTable) {
    SeedReturningPlayer(100);
    StartGameScene();
    StepFor(5);
    supply::CartManager* cart = supply::CartManager::Instance.Get();
    ASSERT_NE(cart, nullptr);
    const platform::GameObject* table = harness->engine().Find("DeliveryArea");
    ASSERT_NE(table, nullptr);
    // A morning's deliveries, one after the other, onto the table the starter boxes share.
    for (itemsName product : {itemsName::Balls, itemsName::Aqua_Men, itemsName::Orange_Juice, itemsName::Teddy_Bears,
                              itemsName::Balls, itemsName::Aqua_Men}) {
        ASSERT_EQ(cart->SpawnItem(product, 1, false, "", false), 1);
        StepFor(2);
    }
    StepFor(3);
    const platform::Vector3 centre = table->Position();
    int delivered = 0;
    for (const auto* box : harness->engine().FindObjectsOfType<shopfloor::InteractableObject>()) {
        if (!box->delivered) continue;
        ++delivered;
        const platform::Vector3 at = box->gameObject().Position();
        EXPECT_GT(at.y, centre.y + 0.5f) << box->gameObject().name << " fell off the table to " << at.y;
        EXPECT_LT(std::abs(at.x - centre.x), 0.95f) << box->gameObject().name;
        EXPECT_LT(std::abs(at.z - centre.z), 0.45f) << box->gameObject().name;
    }
    EXPECT_EQ(delivered, 6);
}

}  // namespace

/*
 * Carries a piece of furniture through the shop, the delivery queue and the player's hands into
 * placement, so a test can begin at the stage it is about. BuyAndHold comes before Unpack, which
 * opens whatever is held; StandAt decides where the piece goes and may be called before or after
 * unpacking. The helpers share their state through the game's own singletons and the running
 * harness. Their checks are recorded without ending the helper.
 */
#pragma once
// Furniture bought on the laptop, as a player handles it: bought, delivered, held, unpacked into
// placement where the player stands.
#include <string>

#include "platform/GameObject.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/RackPlacementController.h"
#include "tests/supply/SupplyFixture.h"

namespace supplytest {

using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
using shopfloor::RackMovement;
using shopfloor::RackPlacementController;

class FurnitureTest : public SupplyTest {
protected:
    RackPlacementController& Placement() { return *RackPlacementController::Instance; }

    // The caller needs a reference, so an unknown name is recorded as a failure and the first
    // entry is returned in its place.
    core::ProductDetailUi& FurnitureEntry(const std::string& name) {
        for (auto* entry : harness->engine().FindObjectsOfType<core::ProductDetailUi>(true))
            if (entry->myItemData && entry->myItemData->isFurniture && entry->myItemData->myName == name) return *entry;
        ADD_FAILURE() << "no shop entry for " << name;
        return *harness->engine().FindObjectsOfType<core::ProductDetailUi>(true).front();
    }
    // Bought, delivered (skipped by a video) and in the player's hands.
    shopfloor::InteractableObject& BuyAndHold(const std::string& name) {
        FurnitureEntry(name).AddToCart();
        EXPECT_TRUE(Cart().Buyitems());
        StepFor(0.5);
        EXPECT_TRUE(!Orders().orderDetailSo.empty() && Orders().SpeedUpGiveReward(Orders().orderDetailSo.front().path));
        shopfloor::InteractableObject* box = nullptr;
        // The box is recognised by the product it holds, not by its object's name, and is given 3
        // s to appear after the skip.
        harness->StepUntil([&] {
            for (auto* b : harness->engine().FindObjectsOfType<shopfloor::InteractableObject>())
                if (b->isFurniture && b->objectCountinBox && b->objectCountinBox->itemDataList &&
                    b->objectCountinBox->itemDataList->myName == name)
                    box = b;
            return box != nullptr;
        }, 3);
        EXPECT_NE(box, nullptr);
        shopfloor::GrabItem::instance->Grab(*box);
        StepFor(0.6);
        return *box;
    }
    // The player stands there looking level along +z: the piece follows one unit ahead.
    void StandAt(Vector3 at) {
        GameObject* player = harness->engine().Find("Player");
        player->localPosition = at;
        player->localRotation = Quaternion::Identity();
        // Time has to pass for the piece to follow to the new place and be judged there.
        StepFor(0.3);
    }
    RackMovement& Unpack() {
        shopfloor::GrabItem::instance->OpenHeld();
        StepFor(0.3);
        EXPECT_TRUE(Placement().isRackMovable);
        return *Placement().rackMovement;
    }
    // Gives the first match, or null when none is left, which is how tests see that a piece was
    // sold or cancelled. Destroyed pieces are passed over.
    RackMovement* PieceNamed(const std::string& name) {
        for (auto* piece : harness->engine().FindObjectsOfType<RackMovement>(true))
            if (piece->gameObject().name == name && !piece->gameObject().IsDestroyed()) return piece;
        return nullptr;
    }
};

}  // namespace supplytest

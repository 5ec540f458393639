#pragma once
// Customers made ready by hand inside the stocked store: each takes real units off real rows
// (so the store's goods stay accounted for) and carries them as a customer's hand would.
#include <algorithm>
#include <utility>
#include <vector>

#include "customers/CustomerLooks.h"
#include "tests/day/DayFixture.h"

namespace daytest {

class ShoppersTest : public DayTest {
protected:
    void TakeOff(ShelfDetails& shelf, int units) {
        for (int i = 0; i < units; ++i)
            if (platform::GameObject* unit = shelf.TakeTopUnit()) engine().Destroy(unit);
        Shop().CheckAvailableItemsInShop();
    }
    // A customer inside who has taken these units of these rows; an entry of 0 units is one it
    // has not reached yet.
    NPC_Controller& Carrying(int look, const std::vector<std::pair<ShelfDetails*, int>>& entries) {
        NPC_Controller* npc = Queue().GetPooledNPC({0, 0, -4}, platform::Quaternion::Identity());
        npc->gameObject().GetComponent<customers::CustomerLooks>()->Dress(look);
        Queue().npcsList.emplace_back(npc);
        Queue().JoinShop(*npc);
        npc->isInShop = true;
        npc->isDecision = true;
        for (auto [shelf, units] : entries) {
            const core::itemsName product = shelf->shelfData.myitemName;
            if (units > 0) TakeOff(*shelf, units);
            npc->itemToBuy.push_back({product, units > 0 ? units : 2, units > 0});
            npc->carriedUnits += units;
            if (units > 0) ++npc->currentPickupIndex;
        }
        return *npc;
    }
    std::vector<ShelfDetails*> StockedRows() {
        std::vector<ShelfDetails*> rows;
        for (ShelfDetails* s : Shelves())
            if (!s->IsEmpty()) rows.push_back(s);
        return rows;
    }
};

}  // namespace daytest

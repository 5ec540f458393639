/*
 * Writes the customers into the world state as two sections, both built from the queue manager's
 * lists at the moment they are asked for. One describes each active customer, the other only
 * counts the lists. Both skip references that are empty and customers whose object is inactive, so
 * the length of the first section agrees with the npcsList count in the second.
 */
#include "customers/CustomerReport.h"

#include "customers/CustomerLooks.h"
#include "customers/NPCS_Queue_Manager.h"
#include "platform/WorldState.h"

namespace customers {

namespace {

using Json = platform::WorldState::Json;

// Counts the customers in play, not the list's size: a list of five with two inactive customers
// gives 3.
int LiveCount(const std::vector<platform::Ref<NPC_Controller>>& list) {
    int n = 0;
    for (const auto& npc : list)
        if (npc && npc->gameObject().ActiveInHierarchy()) ++n;
    return n;
}

Json CustomersSection(platform::Engine&) {
    Json out = Json::array();
    const NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get();
    if (!queue) return out;
    for (const auto& ref : queue->npcsList) {
        const NPC_Controller* npc = ref.Get();
        if (!npc || !npc->gameObject().ActiveInHierarchy()) continue;
        Json wants = Json::array();
        for (const itemsToBuy& entry : npc->itemToBuy)
            wants.push_back({{"product", core::ItemsNameText(entry.itemName)}, {"count", entry.unitCount}});
        // A customer may still point at a checkout place it does not hold. The place's index is
        // reported only when the place confirms this customer as its holder; otherwise the field
        // stays empty.
        const CheckOutPoint* place = npc->CheckOutPosition.Get();
        const CustomerLooks* looks = npc->gameObject().GetComponent<CustomerLooks>();
        // Stays empty for a customer without a CustomerLooks component, so the "looks" field is
        // present in every entry.
        Json look;
        if (looks) {
            const CustomerLook& l = looks->Look();
            look = {{"skin", npc->mySkinName}, {"avatar", l.randomobj}, {"material", l.randomMat},
                    {"texture", l.randomIndex}, {"hair", l.randomHair}, {"shoes", l.randomShoes},
                    {"beard", l.ShowsBeard()}, {"headphones", l.ShowsHeadphones()},
                    {"sunglasses", l.ShowsSunglasses()}};
        }
        out.push_back({{"name", npc->gameObject().name},
                       {"phase", CustomerPhaseName(npc->Phase())},
                       {"wants", wants},
                       {"carrying", npc->carriedUnits},
                       {"queuePlace", place && place->HeldBy(*npc) ? Json(queue->PlaceIndex(*place)) : Json()},
                       {"looks", look},
                       {"kid", looks && looks->Kid() ? Json(looks->Kid()->name) : Json()}});
    }
    return out;
}

// Without a queue manager this gives null, not three zeros, so a missing manager can be told from
// an empty shop.
Json ListsSection(platform::Engine&) {
    const NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get();
    if (!queue) return nullptr;
    return {{"npcsList", LiveCount(queue->npcsList)},
            {"npcsinShop", LiveCount(queue->npcsinShop)},
            {"npcsInQueue", LiveCount(queue->npcsInQueue)}};
}

}  // namespace

void CustomerReport::Register() {
    platform::WorldState::Add("customers", CustomersSection);
    platform::WorldState::Add("customerLists", ListsSection);
}

}  // namespace customers

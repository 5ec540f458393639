#pragma once
// The customers' part of the game scene, from the store layout: the customer template, the
// shop's trigger volumes (the entrance carries the stock summary), the checkout places, and the
// queue manager with its street walks and its pool of customers.
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "startup/StoreLayout.h"

namespace customers {
class NPCS_Queue_Manager;
}

namespace startup {

class CustomersBuilder {
public:
    static customers::NPCS_Queue_Manager& Build(platform::Engine& engine, const StoreLayout& layout,
                                                core::GameManager& game, platform::GameObject* dayEndPrompt);
};

}  // namespace startup

#pragma once
// The furniture of the game scene: templates of every piece the laptop shop sells and of its
// box, the placement controller with its buttons and sell pop-up, the no-placement zones, and
// the two managers that save and restore the furniture and the loose boxes.
#include <vector>

#include "core/ItemData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "shopfloor/RackPlacementController.h"
#include "startup/FurnitureLayout.h"
#include "startup/StoreBuilder.h"
#include "startup/StoreLayout.h"

namespace startup {

class FurnitureBuilder {
public:
    // "furniture_<Name>" (the piece) and "furniturebox_<Name>" (its box) for every furniture
    // entry; the box finds its catalogue entry in the running cart.
    static void RegisterTemplates(platform::Engine& engine, const FurnitureLayout& layout,
                                  const std::vector<core::ItemData>& furniture);

    struct Scene {
        platform::GameObject& hud;     // placement buttons
        platform::GameObject& panels;  // the sell pop-up
        platform::GameObject& player;  // its "MainCamera" aims
        const StoreLayout& store;
        const StoreBuilder::Built& built;
        const std::vector<core::ItemData>& products;
        const std::vector<core::ItemData>& furniture;
    };
    static shopfloor::RackPlacementController& Build(platform::Engine& engine, const FurnitureLayout& layout,
                                                     const Scene& scene);
};

}  // namespace startup

#pragma once
// The furniture of the game scene: templates of every piece the laptop shop sells and of its
// box, the placement controller with its buttons and sell pop-up, the no-placement zones, and
// the two managers that save and restore the furniture and the loose boxes.
#include <vector>

#include "core/ItemData.h"
#include "platform/Engine.h"
#include "startup/FurnitureLayout.h"
#include "startup/StoreLayout.h"

namespace startup {

struct SceneContext;

class FurnitureBuilder {
public:
    // "furniture_<Name>" (the piece) and "furniturebox_<Name>" (its box) for every furniture
    // entry; the box finds its catalogue entry in the running cart.
    static void RegisterTemplates(platform::Engine& engine, const FurnitureLayout& layout,
                                  const std::vector<core::ItemData>& furniture);

    // The placement controller, its buttons and pop-up, the zones and the two save managers.
    static void Build(SceneContext& scene);
};

}  // namespace startup

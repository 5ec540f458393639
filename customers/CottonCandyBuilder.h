#pragma once
// Builds the cotton candy cart from the store layout: the cart the aim knows by its tag, its
// crate (a cart shelf row of twelve bottle slots), the machine's bottle, the serving points with
// one candy model per flavour, the camera pose of the cart view, the buttons of the cart view
// and its notices, and the station component that works it all.
#include <vector>

#include "core/ItemData.h"
#include "customers/CottonCandyManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "startup/StoreLayout.h"

namespace startup {
struct SceneContext;
}

namespace customers {

class CottonCandyBuilder {
public:
    static constexpr int kCrateSlots = 12;

    static void Build(startup::SceneContext& scene);
    // The cart under parent, without its interface (the tests' way in).
    static CottonCandyManager& BuildCart(platform::Engine& engine, platform::GameObject& parent,
                                         const startup::StoreCottonCandyCart& cart,
                                         std::vector<core::ItemData>& catalogue, platform::GameObject* priceCanvas);
};

}  // namespace customers

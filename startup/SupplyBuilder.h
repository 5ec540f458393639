#pragma once
// Ordering in the game scene: the laptop shop's tabs, the furniture list and the cart beside
// the product list, the cart-line template, the delivery timer box with its two skip buttons on
// the heads-up display, and the cart, order queue and notification managers behind them.
#include <vector>

#include "core/GameManager.h"
#include "core/ItemData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "startup/FurnitureLayout.h"

namespace startup {

class SupplyBuilder {
public:
    static constexpr const char* kCartLineTemplate = "CartLine";

    static void RegisterTemplates(platform::Engine& engine);

    struct Scene {
        platform::GameObject& hud;
        platform::GameObject& panels;  // holds "ShopPanel" with its "ProductList"
        core::GameManager& gm;
        const std::vector<core::ItemData>& furniture;
        const FurnitureLayout& furnitureLayout;
    };
    static void Build(platform::Engine& engine, const Scene& scene);
};

}  // namespace startup

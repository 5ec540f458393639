#pragma once
// Ordering in the game scene: the laptop shop's tabs, the furniture list and the cart beside
// the product list, the cart-line template, the delivery timer box with its two skip buttons on
// the heads-up display, and the cart, order queue and notification managers behind them.

namespace startup {

struct SceneContext;

class SupplyBuilder {
public:
    static constexpr const char* kCartLineTemplate = "CartLine";

    static void Build(SceneContext& scene);
};

}  // namespace startup

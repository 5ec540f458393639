#pragma once
// The shop's paid clean-up of empty boxes: a button on the heads-up display opens its offer, the
// offer's button throws away every empty box lying in the store for energy, and a result panel
// says how many went.
namespace startup {
struct SceneContext;
}

namespace customers {

class Shop_Items_Manger;

// Built by the customers' builder, with the stock summary it made.
class DiscardBoxesPanelBuilder {
public:
    static void Build(startup::SceneContext& scene, Shop_Items_Manger& shop);
};

}  // namespace customers

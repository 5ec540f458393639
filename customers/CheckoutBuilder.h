#pragma once
// The checkout counter's share of the game scene: its component under the store, the slots,
// bags and offered payment on the counter, and its panels (the counter screen, the cash screen
// and change drawer, the card terminal) as tables.
namespace startup {
struct SceneContext;
}

namespace customers {

class CheckoutBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace customers

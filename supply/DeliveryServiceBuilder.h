#pragma once
// The delivery service's share of the game scene: its manager, the character (switched off
// until called) with the way in and out the store layout gives, and the offer button with its
// timer and notice on the heads-up display.
namespace startup {
struct SceneContext;
}

namespace supply {

class DeliveryServiceBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace supply

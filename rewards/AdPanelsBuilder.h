#pragma once
// The game scene's share of the ad manager, which outlives the scene: the countdown's pop-up
// over the display, the cover shown while a full-screen ad opens, and the reward's confirmation.
namespace startup {
struct SceneContext;
}

namespace rewards {

class AdPanelsBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace rewards

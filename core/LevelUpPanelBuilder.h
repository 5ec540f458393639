#pragma once
// The level-up window: the level reached, the reward and the ways to claim it.
namespace startup {
struct SceneContext;
}

namespace core {

class LevelUpPanelBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core

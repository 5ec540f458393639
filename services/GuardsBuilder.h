#pragma once
// The guards of the game scene: the frame-rate guard with the heavy objects it may switch off,
// the memory guard, and the developers' console with its hidden spot in the view's top-left
// corner.

namespace startup {
struct SceneContext;
}

namespace services {

class GuardsBuilder {
public:
    static constexpr float kHoldSeconds = 3;
    static void Build(startup::SceneContext& scene);
};

}  // namespace services

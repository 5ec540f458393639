#pragma once
// The player: the body that walks, the eye camera, the hands that carry a box.
namespace startup {
struct SceneContext;
}

namespace shopfloor {

class PlayerBuilder {
public:
    static constexpr float kEyeHeight = 1.5f;
    static void Build(startup::SceneContext& scene);
};

}  // namespace shopfloor

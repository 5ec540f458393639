#pragma once
// The touch controls: the look area, the stick and the crosshair with its ring.
namespace startup {
struct SceneContext;
}

namespace shopfloor {

class TouchControlsBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace shopfloor

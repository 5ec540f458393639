#pragma once
// The game scene's canvases, made before any panel goes onto them.
namespace startup {

struct SceneContext;

class GameCanvasesBuilder {
public:
    static void Build(SceneContext& scene);
};

}  // namespace startup

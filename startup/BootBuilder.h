#pragma once
// The first scene's screen and the preload of the splash.
namespace startup {

struct SceneContext;

class BootBuilder {
public:
    static void Build(SceneContext& scene);
};

}  // namespace startup

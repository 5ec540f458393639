#pragma once
// The splash screen with its progress bar, and the loader of the game scene.
namespace startup {

struct SceneContext;

class SplashBuilder {
public:
    static void Build(SceneContext& scene);
};

}  // namespace startup

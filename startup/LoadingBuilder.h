#pragma once
// The loading panel over the game scene's start-up and the component that prepares the save.
namespace startup {

struct SceneContext;

class LoadingBuilder {
public:
    static void Build(SceneContext& scene);
};

}  // namespace startup

#pragma once
// The data loader and the template of the data objects it makes: the authored content, shared.
namespace startup {
struct SceneContext;
}

namespace core {

class GameLoaderBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core

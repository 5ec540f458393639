#pragma once
// The game manager with the catalogue and level table, and the review prompt beside it.
namespace startup {
struct SceneContext;
}

namespace core {

class GameManagerBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core

#pragma once
// The guard that closes the store while the game cannot save, with its notice on the display.
namespace startup {
struct SceneContext;
}

namespace core {

class SaveGuardBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core

#pragma once
// The sound manager with its three outputs and clips, and the vibration service.
namespace startup {
struct SceneContext;
}

namespace presentation {

class SoundBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace presentation

#pragma once
// The interior tab's entries in the laptop shop, the preview panel and camera, the wall
// textures' surfaces, and the manager that sells and applies them over the store's inside walls.
namespace startup {
struct SceneContext;
}

namespace day {

class InteriorBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace day

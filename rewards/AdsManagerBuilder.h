#pragma once
// The ad manager lives across scenes: whichever scene the game starts in makes it.
namespace startup {
struct SceneContext;
}

namespace rewards {

class AdsManagerBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace rewards

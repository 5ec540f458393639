#pragma once
// The reward calendar and the spin wheel: their two windows on the panel canvas, opened from two
// buttons on the heads-up display, and the calendar's model that every calendar panel reads.
namespace startup {
struct SceneContext;
}

namespace rewards {

class DailyRewardBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace rewards

#pragma once
// The staff's share of the game scene: the two cashiers by the counter, the restocker by the
// delivery table, their hire buttons in the staff window, and the "staff" section of the dump.
namespace startup {
struct SceneContext;
}

namespace customers {

class StaffBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace customers

#pragma once
// The staff window: the cashier and the restocker, each locked, for sale or unlocked.
namespace startup {
struct SceneContext;
}

namespace core {

class StaffPanelBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core

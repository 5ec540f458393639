#pragma once
// The staff's share of the game scene: the two cashiers by the counter, the restocker by the
// delivery table, their hire buttons in the staff window, and the "staff" section of the dump.
#include <string>

#include "platform/Math.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace startup {
struct SceneContext;
}

namespace customers {

class StaffBuilder {
public:
    static void Build(startup::SceneContext& scene);
    // A member of staff standing at the spot: a customer's body in the look's outfit, found by the
    // aim, walked through by the player, walking on the store's navigation.
    static platform::GameObject& Person(platform::Engine& engine, const std::string& name, const char* tag,
                                        platform::Vector3 at, float yaw, int look);
};

}  // namespace customers

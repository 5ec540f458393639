#pragma once
// The checkout counter and the day-end report in the game scene: the counter's slots, bags and
// offered payment on the counter, the counter screen, the cash screen and change drawer, the
// card terminal, and the report panel.
namespace platform {
class Camera;
class Engine;
class GameObject;
}  // namespace platform
namespace core {
class GameManager;
}
namespace shopfloor {
class LevelManager;
}

namespace startup {

struct CheckoutSceneParts {
    platform::GameObject* counter = nullptr;  // the counter block
    platform::GameObject* checkoutView = nullptr;
    platform::Camera* camera = nullptr;  // the player's
};

class CheckoutScene {
public:
    // The counter's component goes under the store root so it comes on with the store.
    static void Build(platform::Engine& engine, platform::GameObject& storeRoot, platform::GameObject& hud,
                      platform::GameObject& panels, core::GameManager& gm, const CheckoutSceneParts& parts);
};

}  // namespace startup

#pragma once
// The models of the drawer's banknotes and coins: thin boxes with a physics body, so a piece
// given as change falls onto the tray and settles there.
namespace platform {
class Engine;
}

namespace customers {

class ChangeTemplates {
public:
    static void Register(platform::Engine& engine);
};

}  // namespace customers

#pragma once
// Builds the tutorial's interface and world pieces and hands them to the guide: its hint panels
// and objectives (each a row of a table), the pointing hands, the world arrows over the store's
// fixtures, the path line carried by the player and the screen arrow. What it needs of the rest
// of the scene comes in SceneRefs; a missing one is logged and its piece left out.
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace shopfloor {
class LevelManager;
}
namespace startup {
struct SceneContext;
}

namespace tutorial {

class Tutorial;

class TutorialBuilder {
public:
    struct SceneRefs {
        platform::GameObject* player = nullptr;  // with its FirstPersonController and camera
        platform::GameObject* joystick = nullptr;
        platform::GameObject* lookArea = nullptr;
        platform::GameObject* hud2 = nullptr;
        platform::GameObject* languageOk = nullptr;  // the language panel's confirm button
        platform::GameObject* shopClose = nullptr;   // the laptop shop's close button
        platform::GameObject* trashEmptyBox = nullptr;  // the empty-box clean-up button
        platform::GameObject* woodenRack = nullptr;
        platform::GameObject* metalRack = nullptr;
        platform::GameObject* trash = nullptr;
        platform::GameObject* board = nullptr;
        platform::GameObject* counter = nullptr;
        platform::GameObject* laptop = nullptr;
        platform::GameObject* dealWithCustomer = nullptr;
        platform::GameObject* buyNewLicense = nullptr;
        shopfloor::LevelManager* controller = nullptr;
    };

    // Hint texts by panel number (1 to 12), objective texts by objective number (1 to 13).
    static const std::string& PanelText(int number);
    static const std::string& ObjectiveText(int number);

    static Tutorial& Build(platform::Engine& engine, const SceneRefs& refs);
    // The game scene's builder: after the interaction controller, whose canvases it pans.
    static void Build(startup::SceneContext& scene);
};

}  // namespace tutorial

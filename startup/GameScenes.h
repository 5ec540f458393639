#pragma once
// The one place where the game's scenes are assembled: the first scene, "Splash" and "level0",
// with their objects, interface and templates.
#include <string>

namespace platform {
class Engine;
}

namespace startup {

void RegisterGameScenes(platform::Engine& engine);
// The scene a run of the game starts in.
const char* FirstSceneName();
// What the built-in player bot does in the game, as a script.
std::string DemoBotScript();

}  // namespace startup

#pragma once
// The one place where the game's scenes are assembled: the first scene, "Splash" and "level0",
// with their objects, interface and templates.
#include <span>
#include <string>

namespace platform {
class Engine;
class Prefs;
}  // namespace platform

namespace startup {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kGameScene = "level0";

struct SceneBuilder;

void RegisterGameScenes(platform::Engine& engine);
// The game scene's builders, in creation and update order.
std::span<const SceneBuilder> GameSceneBuilders();
// The scene a run of the game starts in.
const char* FirstSceneName();
// What the built-in player bot does in the game, as a script: a first run, and a returning
// player's run on the data folder the first run left.
std::string DemoBotScript();
std::string ReturningDemoBotScript();
// The bot's run for the save in the settings store.
std::string DemoBotScriptFor(const platform::Prefs& prefs);

}  // namespace startup

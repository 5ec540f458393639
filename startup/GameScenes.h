#pragma once
// The one place where the game's scenes are assembled: the first scene, "Splash" and "level0",
// with their objects, interface and templates.
#include <span>

namespace platform {
class Engine;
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

}  // namespace startup

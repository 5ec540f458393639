#pragma once
// The sandbox played by both front-ends until the store replaces it.
#include <string>

namespace platform {
class Engine;
}

namespace sandbox {

inline constexpr const char* kSceneName = "Sandbox";

void RegisterScenes(platform::Engine& engine);
// What the built-in player bot does in the sandbox, as a script.
std::string DemoBotScript();

}  // namespace sandbox

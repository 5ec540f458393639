#pragma once
// The game executable's options, shared by the headless runner and the desktop window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Options {
    bool headless = false;
    bool demo = false;
    bool help = false;
    std::optional<std::string> dataDir;
    uint64_t seed = 1;
    float frameTime = 1.0f / 30.0f;
    std::optional<double> seconds;  // game time to run; scripts and the demo pick their own
    std::optional<std::string> script;
    std::optional<std::string> scene;  // the scene to start in instead of the game's first
    std::optional<std::string> dumpState;
    std::optional<std::string> screenshot;
    int frames = 0;  // with --screenshot: the frame to capture
    int width = 1280, height = 720;
};

// Returns nullopt with a message for an unknown option or a bad value.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
const char* Usage();

}  // namespace runner

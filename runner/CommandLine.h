#pragma once
// The game executable's options, shared by the headless runner and the desktop window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace runner {

// The wall clock's reading when a headless run starts, unless --start-time says otherwise.
platform::DateTime DefaultStartTime();
// "2025-03-07T14:05:09Z" (the Z, or the time, may be left out); nullopt for anything else.
std::optional<platform::DateTime> ParseStartTime(const std::string& text);

struct Options {
    static constexpr int kMaxDays = 1000;

    bool headless = false;
    bool demo = false;
    bool help = false;
    std::optional<std::string> dataDir;
    uint64_t seed = 1;
    float frameTime = 1.0f / 30.0f;
    // With --demo: the days bot plays this many whole days (--days alone: one).
    std::optional<int> days;
    std::optional<double> seconds;  // game time to run; scripts and the demo pick their own
    std::optional<std::string> script;
    std::optional<std::string> scene;  // the scene to start in instead of the game's first
    std::optional<std::string> dumpState;
    std::optional<std::string> screenshot;
    int frames = 0;  // with --screenshot: the frame to capture
    int width = 1280, height = 720;
    bool gles = false;  // the window draws on OpenGL ES 3.0, as on a phone
    platform::DateTime startTime = DefaultStartTime();  // headless: the wall clock at the start
    // The ad network: "none", "local" or a file like data/ads.json; empty: none headless, local
    // in the window.
    std::optional<std::string> ads;
    std::optional<std::string> remoteConfig;  // empty: data/remote_config.json
};

// Returns nullopt with a message for an unknown option or a bad value. Every option that takes
// a value accepts it as the next argument or after '=' ("--seed=7").
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
const char* Usage();

}  // namespace runner

#pragma once
#include <memory>
#include <optional>

#include "runner/CommandLine.h"
#include "runner/Harness.h"
#include "runner/Script.h"

namespace runner {

// What every run starts with, window or not: the script (from --script, or the demo bot's
// with --demo), the harness with every scene registered and the first scene loaded. Null with
// exitCode set when the options cannot be played.
std::unique_ptr<Harness> StartGame(const Options& options, std::optional<Script>& script, int& exitCode);

// Plays the game without a window: the script or the demo bot, the asked game seconds, the
// state dump. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace runner

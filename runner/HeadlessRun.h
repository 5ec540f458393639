#pragma once
#include <memory>
#include <optional>

#include "runner/CommandLine.h"
#include "runner/Harness.h"
#include "runner/Script.h"

namespace runner {

// What every run starts with, window or not: the script (from --script, or the sandbox's demo
// with --demo --scene Sandbox), the harness with every scene registered and the first scene loaded. Null with
// exitCode set when the options cannot be played, the data folder or its settings store cannot
// be used, or the game's content cannot.
std::unique_ptr<Harness> StartGame(const Options& options, std::optional<Script>& script, int& exitCode);

// Plays the game without a window: the script or the player bot (runner/PlayerBot.h), the asked
// game seconds, the state dump. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace runner

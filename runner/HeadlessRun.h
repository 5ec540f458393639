#pragma once
#include <memory>
#include <optional>

#include "runner/CommandLine.h"
#include "runner/Harness.h"
#include "runner/Script.h"

namespace runner {

// The bot's scripts in the content folder: a first run, and a returning player's.
inline constexpr const char* kFirstRunBotFile = "bots/first_run.txt";
inline constexpr const char* kReturningBotFile = "bots/returning.txt";
// The one the save calls for: a first run, or a returning player's once the first run has
// marked the save ("StartGame").
const char* BotScriptFileFor(const platform::Prefs& prefs);

// What every run starts with, window or not: the script (from --script, or the demo bot's
// with --demo), the harness with every scene registered and the first scene loaded. Null with
// exitCode set when the options cannot be played, the data folder or its settings store cannot
// be used, or the game's content cannot.
std::unique_ptr<Harness> StartGame(const Options& options, std::optional<Script>& script, int& exitCode);

// Plays the game without a window: the script or the demo bot, the asked game seconds, the
// state dump. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace runner

#pragma once
#include "runner/CommandLine.h"

namespace runner {

// Plays the game without a window: loads the first scene, plays the script or the demo bot,
// runs the asked game seconds, dumps the state. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace runner

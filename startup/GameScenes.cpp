#include "startup/GameScenes.h"

#include "platform/Engine.h"

namespace startup {

void RegisterGameScenes(platform::Engine&) {}

const char* FirstSceneName() { return "Boot"; }

std::string DemoBotScript() { return "wait 1\n"; }

}  // namespace startup

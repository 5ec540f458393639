/*
 * Chooses at Awake between opening the console at once and silencing the log, and reports the
 * console's state to world dumps. A later BeginDebugging ends the silence.
 */
#include "services/DebugManager.h"

#include <algorithm>
#include <cmath>

#include "platform/DebugConsole.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WorldState.h"

namespace services {

using namespace platform;

namespace {
WorldState::Json DebugConsoleSection(Engine& engine) {
    const DebugConsole* console = engine.GetSystem<DebugConsole>();
    return {{"open", console && console->IsOpen()}};
}
// Initialised for its side effect, which registers the section; the value itself is not read.
[[maybe_unused]] const bool kDebugConsoleReported = WorldState::Add("debugConsole", DebugConsoleSection);
}  // namespace

bool DebugManager::IsDevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

float DebugManager::RequiredHold() const {
    // std::max would pass an infinite or NaN HoldDuration through, and no press could ever last
    // that long.
    if (!std::isfinite(HoldDuration)) return kMinimumHoldSeconds;
    return std::max(HoldDuration, kMinimumHoldSeconds);
}

void DebugManager::Awake() {
    const bool debug = _behaviour == Behaviour::Development ||
                       (_behaviour == Behaviour::Normal && IsDevelopmentBuild());
    if (debug) {
        BeginDebugging();
        return;
    }
    if (releaseSilencesLog) Log::SetEnabled(false);
}

bool DebugManager::ConsoleShown() const {
    const DebugConsole* console = engine().GetSystem<DebugConsole>();
    return IsDebugging && console && console->IsOpen();
}

void DebugManager::BeginDebugging() {
    // Switched on first, since Awake may have silenced the log.
    Log::SetEnabled(true);
    DebugConsole::Of(engine()).Open();
    IsDebugging = true;
    Log::Info("Debug console open");
}

}  // namespace services

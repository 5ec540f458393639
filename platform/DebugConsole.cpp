/*
 * Looks up an engine's console and adds one when there is none yet.
 */
#include "platform/DebugConsole.h"

#include "platform/Engine.h"

namespace platform {

DebugConsole& DebugConsole::Of(Engine& engine) {
    if (auto* console = engine.GetSystem<DebugConsole>()) return *console;
    return engine.AddSystem<DebugConsole>();
}

}  // namespace platform

#pragma once
// The developers' console: the game opens it (after a long hold on a hidden spot), a front-end
// shows it. The window draws it as its own window over the game, with the frame rate, the
// memory, the settings store and the world's state, and runs script lines typed into it; a
// headless run has only its state, which scripts read in the dump.
#include "platform/EngineSystem.h"

namespace platform {

class Engine;

class DebugConsole : public EngineSystem {
public:
    static DebugConsole& Of(Engine& engine);

    bool IsOpen() const { return open_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }

private:
    bool open_ = false;
};

}  // namespace platform

#pragma once
// The developers' console in the window, drawn with Dear ImGui over the game while the game has
// it open (platform/DebugConsole.h): the frame rate, the memory, the settings store and the
// world's state, refreshed every second, and a line that runs one script command at a time.
// While it is open the mouse and keys over it are its own; the rest still reach the game.
#include <SDL.h>

#include <string>

#include "platform/Math.h"

struct ImGuiContext;

namespace runner {
class Harness;
}

namespace window {

class DebugConsoleWindow {
public:
    static constexpr double kRefreshSeconds = 1;

    DebugConsoleWindow(runner::Harness& harness, ImGuiContext* context);

    // True when the event was the console's (the game must not see it).
    bool Handle(const SDL_Event& event, platform::Vector2 windowSize, platform::Vector2 drawableSize);
    // Inside the interface's frame, after its elements.
    void Draw();
    // Parses and starts one script line; what happened, for the console's last line.
    std::string Run(const std::string& line);

private:
    void Refresh();
    runner::Harness& harness_;
    ImGuiContext* context_;
    bool mouseOwned_ = false;
    double lastRefresh_ = -1e9;
    std::string prefs_, world_, memory_, result_;
    char command_[256] = {};
};

}  // namespace window

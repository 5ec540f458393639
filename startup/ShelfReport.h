#pragma once
// Writes what the store's shelves hold into the log, a moment after the shelves have loaded
// their files and again when the app quits, with the one-time boxes still lying in the store:
// how a headless run shows its shop without a screen.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace startup {

class ShelfReport : public platform::Component {
public:
    // After the shelves' own check two seconds after start.
    static constexpr float kDelay = 3;

    // One line per row that holds goods, in identity order, then the starter boxes left.
    static std::vector<std::string> Lines(platform::Engine& engine);
    void Print(const char* when);

    void Start() override;
    void OnApplicationQuit() override;
};

}  // namespace startup

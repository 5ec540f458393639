#pragma once
// Switches the game's log by the kind of build and opens the developers' console: at once in a
// development build, after one long hold on a hidden spot otherwise (DebugHandler).
#include "platform/Component.h"
#include "platform/Ref.h"

namespace services {

enum class Behaviour { Normal = 0, Release = 1, Development = 2 };

class DebugManager : public platform::Component {
public:
    // However short the scene's hold is set (or not set at all), a tap never opens the console.
    static constexpr float kMinimumHoldSeconds = 1;

    float HoldDuration = 0;
    Behaviour _behaviour = Behaviour::Normal;
    bool IsDebugging = false;
    // Whether this build may silence its log. A desktop build's log is its record, read by
    // the tools that drive it, so its scene keeps it on even in a release build.
    bool releaseSilencesLog = true;

    // The hold that opens the console: HoldDuration, never below kMinimumHoldSeconds.
    float RequiredHold() const;
    // Opens the console and switches the log on.
    void BeginDebugging();
    // The console is on the screen (the developer may have closed it again).
    bool ConsoleShown() const;
    static bool IsDevelopmentBuild();

    void Awake() override;
};

}  // namespace services

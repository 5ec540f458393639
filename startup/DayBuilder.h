#pragma once
// The day clock's part of the game scene: the clock on the heads-up display (time, AM/PM and
// the day number), the open and closed signs on the board, the board's open/close button that
// the aim shows, the end-of-day controls and notices, the day and night skies and scenery.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "shopfloor/LevelManager.h"
#include "startup/StoreBuilder.h"

namespace day {
class TimerScript;
}

namespace startup {

class DayBuilder {
public:
    static day::TimerScript& Build(platform::Engine& engine, platform::GameObject& hud,
                                   const StoreBuilder::Built& store, shopfloor::LevelManager& controller);
};

}  // namespace startup

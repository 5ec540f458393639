#pragma once
// The day clock's part of the game scene: the clock on the heads-up display (time, AM/PM, the
// day number), the end-of-day controls and notices, the open and closed signs on the store's
// board, the day and night skies and the night lamps.
namespace startup {
struct SceneContext;
}

namespace day {

class DayClockBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace day

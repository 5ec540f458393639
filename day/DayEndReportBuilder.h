#pragma once
// The day-end report's panel in the game scene, as a table.
namespace startup {
struct SceneContext;
}

namespace day {

class DayEndReportBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace day

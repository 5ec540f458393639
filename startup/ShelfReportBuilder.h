#pragma once
// The report of the shelves' content after a run.
namespace startup {

struct SceneContext;

class ShelfReportBuilder {
public:
    static void Build(SceneContext& scene);
};

}  // namespace startup

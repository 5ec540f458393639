/*
 * Adds an object with the shelf report, which then runs by itself.
 */
#include "startup/ShelfReportBuilder.h"

#include "startup/SceneContext.h"
#include "startup/ShelfReport.h"

namespace startup {

void ShelfReportBuilder::Build(SceneContext& scene) {
    scene.engine.CreateObject("ShelfReport").AddComponent<ShelfReport>();
}

}  // namespace startup

/*
 * Creates the Loading component and, when the loading canvas exists, builds its panel from a table
 * of rows and ties the component's bar and panel references to the rows of the same names.
 */
#include "startup/LoadingBuilder.h"

#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/Loading.h"
#include "startup/SceneContext.h"

namespace startup {

using platform::UiRow;

namespace {

const UiRow kLoadingPanel[] = {
    UiRow::Panel("LoadingPanel", {0, 0, 1920, 1080}, {0.05f, 0.05f, 0.08f, 1}).Stretched(),
    UiRow::Label("LoadingText", {0, 80, 800, 100}, "Loading ...", 64, presentation::kWhite)
        .In("LoadingPanel"),
    UiRow::Panel("LoadingBar", {0, -100, 900, 36}, {0.9f, 0.3f, 0.2f, 1}).In("LoadingPanel").Filled(),
};

}  // namespace

void LoadingBuilder::Build(SceneContext& scene) {
    auto& loading = scene.engine.CreateObject("Loading").AddComponent<Loading>();
    // Published before the canvas check, so BuildScene can hand over its waiting objects even when
    // no panel is built.
    scene.loading = &loading;
    platform::GameObject* canvas = scene.Need(scene.canvases.loading, "loading canvas", "Loading");
    if (!canvas) return;
    platform::UiTable::Build(*canvas, kLoadingPanel, {},
                             {{"LoadingBar", &loading.loadingBar}, {"LoadingPanel", &loading.loadingPanel}});
}

}  // namespace startup

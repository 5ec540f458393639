#include "startup/GameCanvasesBuilder.h"

#include "platform/UiFactory.h"
#include "startup/SceneContext.h"

namespace startup {

using platform::UiFactory;

void GameCanvasesBuilder::Build(SceneContext& scene) {
    // Sort orders, back to front: the touch controls lie under the display so its controls win
    // a touch; the price panels of the shelves above it, the windows above those, and the
    // loading panel over everything.
    GameCanvases& c = scene.canvases;
    c.loading = &UiFactory::Canvas(scene.engine, "LoadingCanvas", 100);
    c.panels = &UiFactory::Canvas(scene.engine, "Panels", 10);
    c.prices = &UiFactory::Canvas(scene.engine, "PricePanels", 5);
    c.hud = &UiFactory::Canvas(scene.engine, "HUD", 1);
    c.touch = &UiFactory::Canvas(scene.engine, "TouchControls", 0);
}

}  // namespace startup

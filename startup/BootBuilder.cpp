/*
 * Puts a stretched dark background on a new canvas and starts a PreSplash object that is told
 * which scene is the splash.
 */
#include "startup/BootBuilder.h"

#include "platform/UiFactory.h"
#include "platform/UiTable.h"
#include "startup/GameScenes.h"
#include "startup/PreSplash.h"
#include "startup/SceneContext.h"

namespace startup {

using platform::UiRow;

namespace {

const UiRow kBootScreen[] = {
    UiRow::Panel("BootBackground", {0, 0, 1920, 1080}, {0.05f, 0.05f, 0.08f, 1}).Stretched(),
};

}  // namespace

void BootBuilder::Build(SceneContext& scene) {
    platform::UiTable::Build(platform::UiFactory::Canvas(scene.engine, "BootCanvas"), kBootScreen);
    // The name is set after AddComponent returns, so PreSplash's constructor can't read it.
    scene.engine.CreateObject("PreSplash").AddComponent<PreSplash>().splashSceneName = kSplashScene;
}

}  // namespace startup

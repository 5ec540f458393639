/*
 * Assembles the splash from a table of interface rows and connects its two moving parts.
 * SplashProgress is given the bar's picture to fill, and SceneLoader reads the same picture
 * through myslider to tell when to leave for the game scene. Without that picture the loader has
 * nothing to watch and stays on the splash.
 */
#include "startup/SplashBuilder.h"

#include "platform/Image.h"
#include "platform/UiFactory.h"
#include "platform/UiTable.h"
#include "services/DiscordOpener.h"
#include "startup/GameScenes.h"
#include "startup/SceneContext.h"
#include "startup/SceneLoader.h"
#include "startup/SplashProgress.h"

namespace startup {

using platform::UiRow;

namespace {

// The title, the tagline and the bar come on one after another as the game scene loads.
const UiRow kSplashScreen[] = {
    UiRow::Panel("SplashBackground", {0, 0, 1920, 1080}, {0.98f, 0.85f, 0.45f, 1}).Stretched(),
    UiRow::Label("SplashTitle", {0, 150, 1200, 200}, "TOY STORE", 120).Hidden(),
    UiRow::Label("SplashTagline", {0, 0, 1200, 100}, "Run your own toy shop", 56).Hidden(),
    UiRow::Panel("SplashProgress", {0, -250, 900, 40}, {0.9f, 0.3f, 0.2f, 1}).Filled().Hidden(),
};

}  // namespace

void SplashBuilder::Build(SceneContext& scene) {
    platform::UiPanel splash =
        platform::UiTable::Build(platform::UiFactory::Canvas(scene.engine, "SplashCanvas"), kSplashScreen);
    platform::Image* barImage = splash.Get<platform::Image>("SplashProgress");
    // The component sits on the bar's own hidden object, so filling begins only when SceneLoader
    // switches that object on.
    if (barImage) barImage->gameObject().AddComponent<SplashProgress>().bar = barImage;
    platform::GameObject& loaderObject = scene.engine.CreateObject("SceneLoader");
    auto& loader = loaderObject.AddComponent<SceneLoader>();
    loader.gameSceneName = kGameScene;
    loader.community = &loaderObject.AddComponent<services::DiscordOpener>();
    loader.myslider = barImage;
    // List order is the order of appearance: title at 2 s, tagline at 2.5 s, bar at 3 s. The names
    // must match the rows of kSplashScreen.
    for (const char* name : {"SplashTitle", "SplashTagline", "SplashProgress"})
        if (platform::GameObject* o = splash.Element(name)) loader.AllObjects.emplace_back(o);
}

}  // namespace startup

#include "startup/GameScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "core/CurrencyBuilder.h"
#include "core/GameLoaderBuilder.h"
#include "core/GameManagerBuilder.h"
#include "core/HudBuilder.h"
#include "core/LanguagePanelBuilder.h"
#include "core/LevelUpPanelBuilder.h"
#include "core/LicencePanelBuilder.h"
#include "core/OfferPanelsBuilder.h"
#include "core/ProductListBuilder.h"
#include "core/SettingsPanelBuilder.h"
#include "core/StaffPanelBuilder.h"
#include "platform/Prefs.h"
#include "presentation/SoundBuilder.h"
#include "rewards/AdsManagerBuilder.h"
#include "shopfloor/InteractionButtonsBuilder.h"
#include "shopfloor/PlayerBuilder.h"
#include "shopfloor/StoreBuilder.h"
#include "shopfloor/TouchControlsBuilder.h"
#include "startup/BootBuilder.h"
#include "startup/GameCanvasesBuilder.h"
#include "startup/LoadingBuilder.h"
#include "startup/SceneContext.h"
#include "startup/ShelfReportBuilder.h"
#include "startup/SplashBuilder.h"

namespace startup {

namespace {

const SceneBuilder kBootBuilders[] = {
    {"ads", rewards::AdsManagerBuilder::Build},
    {"boot screen", BootBuilder::Build},
};

const SceneBuilder kSplashBuilders[] = {
    {"ads", rewards::AdsManagerBuilder::Build},
    {"splash screen", SplashBuilder::Build},
};

// The game scene, one builder per Part. The order is the order the objects are created in, and
// components update every frame in the order they were created, so this list is also the frame
// order of the Parts. Managers come first, so they publish themselves before anything else
// runs; the interaction controller comes last, because at its start it hands the player the
// controls. A new Part adds its builder here and nothing else.
const SceneBuilder kGameBuilders[] = {
    {"ads", rewards::AdsManagerBuilder::Build},
    {"canvases", GameCanvasesBuilder::Build},
    {"data loader", core::GameLoaderBuilder::Build},
    {"currency", core::CurrencyBuilder::Build},
    {"game manager", core::GameManagerBuilder::Build},
    {"sound and vibration", presentation::SoundBuilder::Build},
    {"loading", LoadingBuilder::Build},
    {"language panel", core::LanguagePanelBuilder::Build},
    {"settings panel", core::SettingsPanelBuilder::Build},
    {"licence panel", core::LicencePanelBuilder::Build},
    {"level-up panel", core::LevelUpPanelBuilder::Build},
    {"offer panels", core::OfferPanelsBuilder::Build},
    {"product list", core::ProductListBuilder::Build},
    {"staff panel", core::StaffPanelBuilder::Build},
    {"store", shopfloor::StoreBuilder::Build},
    {"player", shopfloor::PlayerBuilder::Build},
    {"touch controls", shopfloor::TouchControlsBuilder::Build},
    {"heads-up display", core::HudBuilder::Build},
    {"interaction controller", shopfloor::InteractionButtonsBuilder::Build},
    {"shelf report", ShelfReportBuilder::Build},
};

template <size_t N>
std::vector<SceneBuilder> List(const SceneBuilder (&builders)[N]) {
    return {std::begin(builders), std::end(builders)};
}

}  // namespace

std::span<const SceneBuilder> GameSceneBuilders() {
    return kGameBuilders;
}

void RegisterGameScenes(platform::Engine& engine) {
    // The content is read once, when the first scene is built, for all three.
    auto content = std::make_shared<SceneContent>();
    RegisterBuiltScene(engine, kBootScene, List(kBootBuilders), content);
    RegisterBuiltScene(engine, kSplashScene, List(kSplashBuilders), content);
    RegisterBuiltScene(engine, kGameScene, List(kGameBuilders), content);
}

const char* FirstSceneName() {
    return kBootScene;
}

std::string DemoBotScript() {
    return R"(# The game bot: a first run, from the first scene through the splash into the shop, then
# a starter box onto the metal rack, its price, and the empty box into the trash.
log The bot starts the game
# First scene and splash (about 7.5 s), then the shop's start-up (4 s).
wait 13
log The language panel is open: the bot looks at the next language and comes back
press NextLanguage
press PreviousLanguage
press LanguageOk
log The bot looks at the licences: licence 1 is not for sale before shop level 2
press OpenLicensesBtn
wait 0.5
press CloseLicensePanel
log The bot opens the product list and the settings
press OpenShopBtn
wait 0.5
press CloseShop
press SettingsBtn
press MediumQualityBtn
press CloseSettings
wait 1
log The bot walks up to the starter boxes on the delivery table and picks up the Aqua Men
move 0 1 0.4
wait 0.3
press PickUpBtn
wait 1
log The bot carries the box to the metal rack
move 1 0 1.2
move 0 1 2.0
wait 0.5
log The bot puts the twelve units on the rack's third row, one by one
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
log The box is empty: its price panel opens by itself a second later
wait 1.5
log The bot raises the price by 30 cents and confirms it
repeat 30 press PlusButton
press ConfirmButton
wait 0.5
log The bot takes the empty box to the trash can
move 1 0 1.28
look 0 -115
wait 0.3
press TrashBtn
wait 1.5
look 0 115
# Until the tutorial exists, this marks the player as returning, so the next start keeps the save.
set-pref int StartGame 1
wait 0.5
log The bot is done
)";
}

std::string ReturningDemoBotScript() {
    return R"(# The game bot as a returning player: the shelves come back from their files, the used
# starter box stays gone.
log The bot comes back to its shop
wait 13
press LanguageOk
wait 2
log The bot walks to the metal rack it stocked last time
move 1 0 1.2
move 0 1 2.4
wait 0.5
log The bot looks at the goods: it could set their price again
press SetPriceBtn
wait 0.5
press ConfirmButton
wait 0.5
log The bot is done
)";
}

std::string DemoBotScriptFor(const platform::Prefs& prefs) {
    return prefs.GetInt("StartGame") == 1 ? ReturningDemoBotScript() : DemoBotScript();
}

}  // namespace startup

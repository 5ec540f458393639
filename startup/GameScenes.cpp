#include "startup/GameScenes.h"

#include <memory>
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
#include "core/SaveGuardBuilder.h"
#include "core/SettingsPanelBuilder.h"
#include "core/StaffPanelBuilder.h"
#include "customers/CheckoutBuilder.h"
#include "customers/CottonCandyBuilder.h"
#include "customers/CustomersBuilder.h"
#include "customers/StaffBuilder.h"
#include "day/DayClockBuilder.h"
#include "day/DayEndReportBuilder.h"
#include "day/ShopNameBuilder.h"
#include "day/ExpansionTabBuilder.h"
#include "day/InteriorBuilder.h"
#include "presentation/SoundBuilder.h"
#include "rewards/AdPanelsBuilder.h"
#include "rewards/AdsManagerBuilder.h"
#include "rewards/DailyRewardBuilder.h"
#include "rewards/RewardedBoxBuilder.h"
#include "services/GuardsBuilder.h"
#include "services/LeaderboardBuilder.h"
#include "shopfloor/InteractionButtonsBuilder.h"
#include "shopfloor/PlayerBuilder.h"
#include "shopfloor/StoreBuilder.h"
#include "shopfloor/TouchControlsBuilder.h"
#include "startup/BootBuilder.h"
#include "startup/FurnitureBuilder.h"
#include "startup/GameCanvasesBuilder.h"
#include "startup/LoadingBuilder.h"
#include "startup/SceneContext.h"
#include "startup/ShelfReportBuilder.h"
#include "startup/SplashBuilder.h"
#include "startup/SupplyBuilder.h"
#include "supply/DeliveryServiceBuilder.h"
#include "tutorial/TutorialBuilder.h"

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

// The game scene, one builder per part of the game, beside it. The order is the order the objects are created
// in, and components update every frame in the order they were created, so this list is also the frame order
// of the parts. Managers come first, so they publish themselves before anything else runs; the interaction
// controller comes last, because at its start it hands the player the controls. A new part adds its builder
// here and nothing else.
const SceneBuilder kGameBuilders[] = {
    {"ads", rewards::AdsManagerBuilder::Build},
    {"canvases", GameCanvasesBuilder::Build},
    {"ad panels", rewards::AdPanelsBuilder::Build},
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
    {"leaderboard and community", services::LeaderboardBuilder::Build},
    {"store", shopfloor::StoreBuilder::Build},
    {"player", shopfloor::PlayerBuilder::Build},
    {"touch controls", shopfloor::TouchControlsBuilder::Build},
    {"frame-rate, memory and debug guards", services::GuardsBuilder::Build},
    {"heads-up display", core::HudBuilder::Build},
    {"day clock", day::DayClockBuilder::Build},
    {"save guard", core::SaveGuardBuilder::Build},
    {"customers", customers::CustomersBuilder::Build},
    {"checkout counter", customers::CheckoutBuilder::Build},
    {"staff", customers::StaffBuilder::Build},
    {"day-end report", day::DayEndReportBuilder::Build},
    {"shop name", day::ShopNameBuilder::Build},
    {"product shop and deliveries", SupplyBuilder::Build},
    {"delivery service", supply::DeliveryServiceBuilder::Build},
    {"expansion", day::ExpansionTabBuilder::Build},
    {"interior", day::InteriorBuilder::Build},
    {"rewarded gift box", rewards::RewardedBoxBuilder::Build},
    {"daily reward and spin wheel", rewards::DailyRewardBuilder::Build},
    {"furniture", FurnitureBuilder::Build},
    {"interaction controller", shopfloor::InteractionButtonsBuilder::Build},
    {"cotton candy cart", customers::CottonCandyBuilder::Build},
    {"tutorial", tutorial::TutorialBuilder::Build},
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

}  // namespace startup

/*
 * Creates the services object with its two components, then the leaderboard window, then the
 * buttons in the settings panel. The components come first because the later steps bind to them:
 * the window fills in the manager's label and panel references, and the buttons call into both
 * components.
 */
#include "services/LeaderboardBuilder.h"

#include "platform/Text.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "services/DiscordOpener.h"
#include "services/GameServicesManager.h"
#include "startup/SceneContext.h"

namespace services {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

// Shared by the window and its close button, so that the button is placed for the window's real
// size.
constexpr Vector2 kSize{800, 500};

const UiRow kLeaderboardPanel[] = {
    UiRow::Label("LeaderboardBest", {0, 40, 700, 200}, "No sale yet", 44, kWhite),
    presentation::UiStyle::CloseButton("CloseLeaderboard", kSize),
};

// Beside the settings window's language button, bottom row.
const UiRow kSettingsButtons[] = {
    UiRow::Button("LeaderboardBtn", {0, -390, 240, 80}, "Leaderboard", "leaderboard", kButtonColor),
    UiRow::Button("CommunityBtn", {300, -390, 240, 80}, "Community", "community", kButtonColor),
};

}  // namespace

void LeaderboardBuilder::Build(startup::SceneContext& scene) {
    GameObject& object = scene.engine.CreateObject("GameServices");
    auto& services = object.AddComponent<GameServicesManager>();
    auto& community = object.AddComponent<DiscordOpener>();

    // Without the window both references stay empty, which the manager checks before it uses them;
    // scores can still be posted.
    if (GameObject* window = scene.Window("LeaderboardPanel", "Leaderboard", kSize)) {
        UiTable::Build(*window, kLeaderboardPanel, {presentation::UiStyle::CloseAction(*window)},
                       {{"LeaderboardBest", &services.bestText}});
        services.leaderboardPanel = window;
    }
    GameObject* settings = scene.Find(scene.canvases.panels, "SettingsPanel", "Leaderboard");
    if (!settings) return;
    // The keys here must match the action names in kSettingsButtons, since they pair each button
    // with its handler.
    UiTable::Build(*settings, kSettingsButtons,
                   {{"leaderboard", presentation::Click(services, &GameServicesManager::ShowLeaderboard)},
                    {"community", presentation::Click(community, [](DiscordOpener& d) { d.OpenDiscord(); })}},
                   {});
}

}  // namespace services

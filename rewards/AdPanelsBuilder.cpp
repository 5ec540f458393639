/*
 * Builds the ad pop-up, the loading cover and the reward confirmation under the scene's panel
 * canvas and hands their references to the ad manager, which shows, hides and fills them through
 * those fields.
 */
#include "rewards/AdPanelsBuilder.h"

#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "rewards/AdsManager.h"
#include "startup/SceneContext.h"

namespace rewards {

using namespace platform;

void AdPanelsBuilder::Build(startup::SceneContext& scene) {
    AdsManager* ads = scene.Need(scene.ads, "ad manager", "AdPanels");
    GameObject* canvas = scene.Need(scene.canvases.panels, "panel canvas", "AdPanels");
    // Without the manager or the canvas nothing is built; AdsManager tests its text fields before
    // writing to them.
    if (!ads || !canvas) return;
    const Color dark{0, 0, 0, 0.85f};
    const UiRow rows[] = {
        UiRow::Panel("AdCountdownPopUp", {0, 380, 520, 140}, presentation::kPanelColor).Hidden(),
        UiRow::Label("AdCountdownCaption", {0, 25, 500, 60}, "Ad in", 36, presentation::kWhite).In("AdCountdownPopUp"),
        UiRow::Label("AdCountdownSeconds", {0, -30, 500, 70}, "", 56, presentation::kWhite).In("AdCountdownPopUp"),
        UiRow::Panel("LoadingAdPanel", {0, 0, 1920, 1080}, dark).Stretched().Hidden(),
        UiRow::Label("LoadingAdText", {0, 0, 900, 100}, "Loading ad...", 48, presentation::kWhite).In("LoadingAdPanel"),
        UiRow::Panel("RewardAcknowledge", {0, 0, 1100, 260}, presentation::kPanelColor).Hidden(),
        UiRow::Label("RewardText", {0, 0, 1050, 200}, "", 44, presentation::kWhite).In("RewardAcknowledge"),
    };
    // Each name must match a row above. The manager outlives the scene, so its fields have to be
    // filled again whenever the panels are rebuilt; the fixed captions need no field.
    UiTable::Build(*canvas, rows, {},
                   {{"AdCountdownPopUp", &ads->adObject},
                    {"AdCountdownSeconds", &ads->adTimerText},
                    {"LoadingAdPanel", &ads->LoadingAdPanel},
                    {"RewardAcknowledge", &ads->rewardAcknoledge},
                    {"RewardText", &ads->rewardText}});
}

}  // namespace rewards

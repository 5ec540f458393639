#include "shopfloor/TouchControlsBuilder.h"

#include "core/GameManager.h"
#include "platform/Joystick.h"
#include "platform/LookArea.h"
#include "platform/PictureLibrary.h"
#include "platform/UiTable.h"
#include "startup/SceneContext.h"

namespace shopfloor {

using namespace platform;

namespace {

constexpr Color kClear = Color::Clear();

// On their own canvas under the heads-up display, so other controls win the touch, and so a
// panel can take them away while the display stays.
const UiRow kTouchControls[] = {
    UiRow::Panel("Cf2", {0, 0, 1920, 1080}, kClear).Stretched().NoRaycast(),
    UiRow::Panel("LookArea", {0, 0, 1920, 1080}, kClear).In("Cf2").Stretched(),
    UiRow::Panel("Joystick", {-700, -300, 300, 300}, {1, 1, 1, 0.25f})
        .In("Cf2")
        .WithSprite(PictureLibrary::kDisc),
    // The ring fills around the crosshair while it rests on something to use.
    UiRow::Panel("CrosshairRing", {0, 0, 46, 46}, {0.3f, 1, 0.4f, 0.9f})
        .In("Cf2")
        .WithSprite(PictureLibrary::kRing)
        .NoRaycast()
        .Filled(FillMethod::Radial360)
        .Hidden(),
    UiRow::Panel("Crosshair", {0, 0, 14, 14}, Color::White())
        .In("Cf2")
        .WithSprite(PictureLibrary::kDisc)
        .NoRaycast(),
};

}  // namespace

void TouchControlsBuilder::Build(startup::SceneContext& scene) {
    GameObject* touch = scene.Need(scene.canvases.touch, "touch canvas", "TouchControls");
    if (!touch) return;
    UiPanel built = UiTable::Build(*touch, kTouchControls);
    if (GameObject* look = built.Element("LookArea")) look->AddComponent<LookArea>();
    if (GameObject* stick = built.Element("Joystick")) stick->AddComponent<Joystick>();
    if (core::GameManager* gm = scene.Need(scene.game, "game manager", "TouchControls"))
        built.Bind({{"Cf2", &gm->cf2}});
}

}  // namespace shopfloor

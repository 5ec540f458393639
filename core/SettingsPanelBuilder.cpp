/*
 * Builds the settings window from a constant table of rows, joining each control to its handler by
 * action name and to a reference in the game manager or sound manager by row name. Build first
 * makes sure of the game manager and the window, then collects the actions, since the table
 * builder takes them as input, and binds the controls last. The language window and the sound
 * manager are optional: without them the window is still built, with fewer working controls.
 */
#include "core/SettingsPanelBuilder.h"

#include "core/GameManager.h"
#include "platform/PictureLibrary.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;
using presentation::kButtonColor;
using presentation::kSliderTrack;
using presentation::kWhite;

namespace {

// Shared by the window, its close button and the Language button, whose y is -900 / 2 + 60 = -390,
// so a change of height moves that button too.
constexpr Vector2 kSize{1000, 900};

UiRow Caption(const char* name, float y, const char* text) {
    return UiRow::Label(name, {-250, y, 380, 60}, text, 36, kWhite);
}

// The action names must match the keys Build puts in its actions, and the row names those in its
// bindings; rename them in both places.
const UiRow kSettingsPanel[] = {
    Caption("SensitivityCaption", 250, "Look sensitivity"),
    UiRow::Slider("SensitivitySlider", {200, 250, 420, 40}, 0.5f, 10, kSliderTrack, kButtonColor)
        .WithAction("sensitivity"),
    Caption("QualityCaption", 140, "Graphics"),
    UiRow::Button("LowQualityBtn", {30, 140, 150, 70}, "Low", "low"),
    UiRow::Button("MediumQualityBtn", {200, 140, 150, 70}, "Medium", "medium"),
    UiRow::Button("HighQualityBtn", {370, 140, 150, 70}, "High", "high"),
    Caption("VibrationCaption", 30, "Vibration"),
    UiRow::Toggle("VibrationToggle", {30, 30, 90, 70}, "VibrationCheck", "", kWhite, {0.2f, 0.8f, 0.3f, 1})
        .WithSprite(PictureLibrary::SpriteName("vibration_on")),
    Caption("ShadowCaption", -80, "Shadows"),
    UiRow::Button("ShadowBtn", {110, -80, 220, 70}, "Off", "shadow"),
    Caption("MusicCaption", -190, "Music"),
    UiRow::Slider("MusicSlider", {200, -190, 420, 40}, 0, 1, kSliderTrack, kButtonColor).WithAction("music"),
    Caption("SoundsCaption", -280, "Sounds"),
    UiRow::Slider("SoundsSlider", {200, -280, 420, 40}, 0, 1, kSliderTrack, kButtonColor)
        .WithAction("sounds"),
    UiRow::Button("LanguageBtn", {-300, -kSize.y / 2 + 60, 240, 80}, "Language", "language", kButtonColor),
    presentation::UiStyle::CloseButton("CloseSettings", kSize),
};

}  // namespace

void SettingsPanelBuilder::Build(startup::SceneContext& scene) {
    // The window is requested only when there is a game manager, because the handlers and bindings
    // below refer to its members; without one no empty window is left behind.
    GameManager* gm = scene.Need(scene.game, "game manager", "SettingsPanel");
    GameObject* window = gm ? scene.Window("SettingsPanel", "Settings", kSize) : nullptr;
    if (!window) return;
    GameObject& panel = *window;
    UiActions actions = {
        {"sensitivity", UiHandler(*gm, &GameManager::SetSensitivity)},
        {"low", presentation::Click(*gm, [](GameManager& g) { g.SetResolution(0); })},
        {"medium", presentation::Click(*gm, [](GameManager& g) { g.SetResolution(1); })},
        {"high", presentation::Click(*gm, [](GameManager& g) { g.SetResolution(2); })},
        {"shadow", presentation::Click(*gm, &GameManager::ShadowOnOff)},
        presentation::UiStyle::CloseAction(panel),
    };
    // Looked up while this window is being built, so LanguagePanel has to exist by then; otherwise
    // the Language button gets no handler.
    if (GameObject* language = scene.Find(scene.canvases.panels, "LanguagePanel", "SettingsPanel"))
        actions["language"] = presentation::ClickShows(*language, true);
    // Without a sound manager both volume sliders still appear, but they get no handler here and
    // no binding below.
    presentation::SoundManager* sound = scene.Need(scene.sound, "sound manager", "SettingsPanel");
    if (sound) {
        actions["music"] = UiHandler(*sound, &presentation::SoundManager::MusicValue);
        actions["sounds"] = UiHandler(*sound, &presentation::SoundManager::SoundsValue);
    }
    // The names ending in "Label" have no row of their own: they reach the text of the button they
    // are named after. VibrationToggle is listed twice because one row fills two references.
    UiPanel built = UiTable::Build(panel, kSettingsPanel, actions,
                                   {{"SensitivitySlider", &gm->sensitivitySlider},
                                    {"LowQualityBtn", &gm->lowimg},
                                    {"MediumQualityBtn", &gm->midImg},
                                    {"HighQualityBtn", &gm->highImg},
                                    {"LowQualityBtnLabel", &gm->lowText},
                                    {"MediumQualityBtnLabel", &gm->midText},
                                    {"HighQualityBtnLabel", &gm->highText},
                                    {"ShadowBtnLabel", &gm->shadowText},
                                    {"ShadowBtn", &gm->shadowImage},
                                    {"VibrationToggle", &gm->vibrationToggle},
                                    {"VibrationToggle", &gm->vibrationToggleImage}});
    // Bound in a second step because these references live in the sound manager, whose members can
    // be addressed only when it exists.
    if (sound) built.Bind({{"MusicSlider", &sound->musicSlider}, {"SoundsSlider", &sound->soundsSlider}});
    gm->enableColorRes = Color::Black();
    gm->disableColorRes = {0.45f, 0.45f, 0.45f, 1};
}

}  // namespace core

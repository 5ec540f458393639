/*
 * Builds the language window from a fixed row table, wires its buttons to the game manager and
 * hands the window to the loading object. Without a game manager or a window nothing is built;
 * without the loading object the window is still built, just not registered there.
 */
#include "core/LanguagePanelBuilder.h"

#include "core/GameManager.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/Loading.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

// The action names "previous", "next" and "ok" must match the keys of the actions map in Build.
const UiRow kLanguagePanel[] = {
    UiRow::Label("LanguageText", {0, 20, 500, 90}, "ENGLISH", 56, kWhite),
    UiRow::Button("PreviousLanguage", {-340, 20, 110, 110}, "<", "previous", kButtonColor),
    UiRow::Button("NextLanguage", {340, 20, 110, 110}, ">", "next", kButtonColor),
    UiRow::Button("LanguageOk", {0, -180, 240, 90}, "OK", "ok", kButtonColor),
};

}  // namespace

void LanguagePanelBuilder::Build(startup::SceneContext& scene) {
    GameManager* gm = scene.Need(scene.game, "game manager", "LanguagePanel");
    GameObject* window = gm ? scene.Window("LanguagePanel", "Choose your language", {900, 600}) : nullptr;
    if (!window) return;
    GameObject& panel = *window;
    if (startup::Loading* loading = scene.Need(scene.loading, "loading", "LanguagePanel"))
        loading->langauagePanel = &panel;
    const UiActions actions = {
        {"previous", presentation::Click(*gm, &GameManager::PreviousLanguage)},
        {"next", presentation::Click(*gm, &GameManager::NextLanguage)},
        {"ok", presentation::Click(panel,
                                   [ref = Ref<GameManager>(gm)](GameObject& p) {
                                       // Checked at click time, because the game manager may be
                                       // gone by then; the window closes either way.
                                       if (ref) ref->closeSeting();
                                       p.SetActive(false);
                                   })},
    };
    UiTable::Build(panel, kLanguagePanel, actions, {{"LanguageText", &gm->LanguageText}});
}

}  // namespace core

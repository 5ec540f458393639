/*
 * Builds the level-up window: LevelUpRows lays out the widgets, and Build binds the texts, reward
 * buttons and pictures to the game manager and then hands it the window. The three reward buttons
 * and Continue share one claim handler; the licence button also opens the licence window. Row
 * names tie the layout to the bindings and action names tie buttons to handlers, so a rename has
 * to be made on both sides.
 */
#include "core/LevelUpPanelBuilder.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

std::vector<UiRow> LevelUpRows() {
    std::vector<UiRow> rows = {
        UiRow::Label("ShopLevelCaption1", {-60, 200, 600, 70}, "Your shop reached level", 40, kWhite),
        UiRow::Label("ShopLevelText1", {300, 200, 120, 70}, "", 56, kWhite),
    };
    // One picture per licence the level can bring (and one for none), shown one at a time: the
    // game manager gives it the picture of the licence's first good.
    for (int i = 0; i <= kLicenceCount; ++i)
        rows.push_back(
            UiRow::Panel("LicensePicture" + std::to_string(i), {0, 60, 160, 120}, {0.9f, 0.75f, 0.3f, 1})
                .NoRaycast()
                .Hidden());
    // The three reward buttons occupy the same spot and start hidden; Continue sits below them and
    // is visible from the start.
    const UiRow rest[] = {
        // The licence's number, beside its picture.
        UiRow::Label("LicenseRewardText", {130, 100, 80, 70}, "", 48, kWhite),
        UiRow::Label("ExpensionRewardText", {0, -60, 400, 70}, "", 40, kWhite),
        // The reward's own button, one of three, shown by the game manager.
        UiRow::Button("LevelUpLicenseBtn", {0, -160, 560, 90}, "New licence: buy it now", "claimAndShop",
                      kButtonColor)
            .Hidden(),
        UiRow::Button("ExpensionBtn", {0, -160, 560, 90}, "New shop expansion", "claim", kButtonColor)
            .Hidden(),
        UiRow::Button("CashRewardBtn", {0, -160, 560, 90}, "+$100", "claim", kButtonColor).Hidden(),
        UiRow::Button("ClaimRewardBtn", {0, -300, 300, 90}, "Continue", "claim", kButtonColor),
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
}

}  // namespace

void LevelUpPanelBuilder::Build(startup::SceneContext& scene) {
    GameManager* gm = scene.Need(scene.game, "game manager", "LevelUpPanel");
    GameObject* window = gm ? scene.Window("LevelUpPanel", "Level up!", {1000, 800}) : nullptr;
    if (!window) return;
    GameObject& panel = *window;
    // Every way out of the panel claims the reward once and brings the heads-up display back.
    auto claim = [ref = Ref<GameManager>(gm), panel = Ref<GameObject>(&panel)](bool openLicences) {
        // Checked at click time, because the game manager may be gone by then. In that case the
        // click grants nothing and leaves the window open.
        if (!ref) return;
        ref->AddRewardOnComplete();
        if (panel) panel->SetActive(false);
        for (const auto& group : {ref->cf2, ref->hud1, ref->hud2})
            if (group) group->SetActive(true);
        // The licence window is searched for at the click, so it may be built after this one. The
        // name must equal the one LicencePanelBuilder gives its window, and both windows must
        // share a parent.
        if (openLicences && panel && panel->Parent())
            if (GameObject* licences = panel->Parent()->Find("LicensePanel")) licences->SetActive(true);
    };
    const UiActions actions = {
        {"claim", presentation::SoundManager::WithClick([claim] { claim(false); })},
        {"claimAndShop", presentation::SoundManager::WithClick([claim] { claim(true); })},
    };
    std::vector<UiBinding> bindings = {{"ShopLevelText1", &gm->shopLevelText1},
                                       {"LicenseRewardText", &gm->licenseRewardText},
                                       {"ExpensionRewardText", &gm->ExpensionRewardText},
                                       {"LevelUpLicenseBtn", &gm->levelUpLicenseBtn},
                                       {"ExpensionBtn", &gm->expensionBtn},
                                       {"CashRewardBtn", &gm->cashRewardBtn}};
    // The same range as in LevelUpRows, 0 to 5, so each of the six pictures has a binding. They
    // share one member and are bound in ascending licence order.
    for (int i = 0; i <= kLicenceCount; ++i)
        bindings.emplace_back("LicensePicture" + std::to_string(i), &gm->licensesonLevelUP);
    UiTable::Build(panel, LevelUpRows(), actions, bindings);
    // Handed over last, once the widgets are built and bound.
    gm->levelUp = &panel;
}

}  // namespace core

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
    const UiRow rest[] = {
        // The licence's number, beside its picture.
        UiRow::Label("LicenseRewardText", {130, 100, 80, 70}, "", 48, kWhite),
        UiRow::Label("ExpensionRewardText", {110, 60, 120, 70}, "", 48, kWhite),
        // The cash the claim pays beside an expansion.
        UiRow::Label("LevelUpCashText", {0, -60, 400, 70}, "+$" + std::to_string(GameManager::kLevelUpCash) + " cash",
                     40, kWhite)
            .Hidden(),
        // The reward's own button, one of three, shown by the game manager; each says over the
        // reward's number what it counts (hung under the button, on the window's colour).
        UiRow::Button("LevelUpLicenseBtn", {0, -160, 560, 90}, "New licence: buy it now", "claimAndShop",
                      kButtonColor)
            .Hidden(),
        UiRow::Label("LicenseRewardCaption", {-190, 260, 220, 70}, "Licence", 40, kWhite)
            .In("LevelUpLicenseBtn")
            .Backed(presentation::kPanelColor),
        UiRow::Button("ExpensionBtn", {0, -160, 560, 90}, "New shop expansion", "claim", kButtonColor)
            .Hidden(),
        UiRow::Label("ExpensionRewardCaption", {-110, 220, 300, 70}, "Expansion", 40, kWhite)
            .In("ExpensionBtn")
            .Backed(presentation::kPanelColor),
        UiRow::Button("CashRewardBtn", {0, -160, 560, 90}, "+$" + std::to_string(GameManager::kLevelUpCash), "claim",
                      kButtonColor)
            .Hidden(),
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
        if (!ref) return;
        ref->AddRewardOnComplete();
        if (panel) panel->SetActive(false);
        for (const auto& group : {ref->cf2, ref->hud1, ref->hud2})
            if (group) group->SetActive(true);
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
                                       {"LevelUpCashText", &gm->levelUpCashText},
                                       {"LevelUpLicenseBtn", &gm->levelUpLicenseBtn},
                                       {"ExpensionBtn", &gm->expensionBtn},
                                       {"CashRewardBtn", &gm->cashRewardBtn}};
    for (int i = 0; i <= kLicenceCount; ++i)
        bindings.emplace_back("LicensePicture" + std::to_string(i), &gm->licensesonLevelUP);
    UiTable::Build(panel, LevelUpRows(), actions, bindings);
    gm->levelUp = &panel;
}

}  // namespace core

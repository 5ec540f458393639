/*
 * Builds the product licence window: LicenceRows lays out the lines, and Build gives each button a
 * purchase action and binds the buttons, their labels and the red alert to the game manager. The
 * licence index is the shared key: it goes into the row names, the action names and the call to
 * BuyLicense, so LicenseBtn2 buys licence 2, which players read as "Licence 3".
 */
#include "core/LicencePanelBuilder.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

// Used for both the window and its close button, so the two agree on the size.
constexpr Vector2 kSize{1100, 900};

// Raising kLicenceCount without adding a text here would leave a null pointer for the new row.
const char* const kGoods[kLicenceCount] = {
    "Teddy bears, beanies, balls ...", "Gurby, ice cream, track sets ...",
    "Blocks, Rubik's cubes, yo-yos ...", "Barbie, premium cars, bikes ...", "Lego, UNO, Pokemon cards ..."};

// One row of name, goods, button and price per licence, top down.
std::vector<UiRow> LicenceRows(const std::string& buttonSprite) {
    std::vector<UiRow> rows;
    for (int i = 0; i < kLicenceCount; ++i) {
        const std::string n = std::to_string(i);
        // Licence 0 sits at 220 and each next one 120 lower, so licence 4 is at -260.
        const float y = 220.0f - 120.0f * static_cast<float>(i);
        rows.push_back(UiRow::Label("LicenceName" + n, {-400, y, 220, 80}, "Licence " + std::to_string(i + 1),
                                    36, kWhite));
        rows.push_back(UiRow::Label("LicenceGoods" + n, {-60, y, 460, 80}, kGoods[i], 30, kWhite));
        rows.push_back(UiRow::Button("LicenseBtn" + n, {330, y, 300, 90}, "", "buy" + n, kButtonColor)
                           .WithSprite(buttonSprite));
        // Licence 0 gets an empty price label, and LicencePrice is not called for it.
        rows.push_back(UiRow::Label("LicencePrice" + n, {520, y, 120, 80},
                                    i == 0 ? "" : "$" + std::to_string(GameManager::LicencePrice(i)), 30,
                                    kWhite));
    }
    rows.push_back(
        UiRow::Panel("RedAlertonLicence", {480, 340, 30, 30}, {0.9f, 0.1f, 0.1f, 1}).NoRaycast().Hidden());
    rows.push_back(presentation::UiStyle::CloseButton("CloseLicensePanel", kSize));
    return rows;
}

}  // namespace

void LicencePanelBuilder::Build(startup::SceneContext& scene) {
    GameManager* gm = scene.Need(scene.game, "game manager", "LicencePanel");
    GameObject* window = gm ? scene.Window("LicensePanel", "Product licences", kSize) : nullptr;
    if (!window) return;
    GameObject& panel = *window;
    UiActions actions = {presentation::UiStyle::CloseAction(panel)};
    std::vector<UiBinding> bindings = {{"RedAlertonLicence", &gm->redAlertonLicence}};
    for (int i = 0; i < kLicenceCount; ++i) {
        const std::string n = std::to_string(i);
        // The index is captured by value, since the loop variable no longer exists when the click
        // comes.
        actions["buy" + n] = presentation::Click(*gm, [i](GameManager& g) { g.BuyLicense(i); });
        bindings.emplace_back("LicenseBtn" + n, &gm->licenseBtns);
        bindings.emplace_back("LicenseBtn" + n + "Label", &gm->licenseText);
    }
    // Has to run before the loop below, which works on the buttons bound into licenseBtns here.
    UiTable::Build(panel, LicenceRows(gm->yellow), actions, bindings);
    // Nothing is for sale until the game manager has filled the panel in (4 s after start).
    for (auto& button : gm->licenseBtns)
        if (button) button->interactable = false;
}

}  // namespace core

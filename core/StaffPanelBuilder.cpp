/*
 * Builds the staff window from one table with an entry for each member of staff. StaffRows turns
 * each entry into a caption and three overlapping state elements, and Build binds those to the
 * game manager's fields using the same name pattern. The three states start hidden, so nothing
 * here decides which one shows; the game manager holds the references needed for that.
 */
#include "core/StaffPanelBuilder.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

constexpr Vector2 kSize{1000, 700};

// Each member of staff: locked below a shop level, then for sale for energy, then unlocked.
struct Staff {
    const char* who;
    float y;
    int level;
    int energy;
    // Pointers to members name a method or field of GameManager without an instance, which lets
    // the table be constant; Build applies them to the scene's manager.
    void (GameManager::*unlock)();
    Ref<GameObject> GameManager::*unlockButton;
    Ref<GameObject> GameManager::*owned;
    Ref<GameObject> GameManager::*locked;
};

// A new member of staff needs an entry here and the matching fields in GameManager; the loops do
// the rest.
const Staff kStaff[] = {
    {"Cashier", 120, GameManager::kCashierLevel, GameManager::kCashierEnergy, &GameManager::unlockCashier,
     &GameManager::unlockCashierbtn, &GameManager::owendCashierbtn, &GameManager::lockCashierBtn},
    {"Restocker", -60, GameManager::kRestockerLevel, GameManager::kRestockerEnergy,
     &GameManager::unlockRestocker, &GameManager::unlockRestockerbtn, &GameManager::owendRestockerbtn,
     &GameManager::lockRestockerBtn},
};

std::vector<UiRow> StaffRows() {
    std::vector<UiRow> rows;
    for (const Staff& s : kStaff) {
        const std::string who = s.who;
        rows.push_back(UiRow::Label(who + "Caption", {-300, s.y, 300, 80}, who, 40, kWhite));
        // "Cashier" gives the element "UnlockCashierBtn" and the action "unlockCashier". Build
        // puts together the same strings, so a change of pattern must be made in both places.
        rows.push_back(UiRow::Button("Unlock" + who + "Btn", {150, s.y, 420, 90},
                                     "Unlock: " + std::to_string(s.energy) + " energy", "unlock" + who,
                                     kButtonColor)
                           .Hidden());
        rows.push_back(
            UiRow::Label("Owned" + who + "Btn", {150, s.y, 420, 90}, "Unlocked", 40, {0.4f, 1, 0.4f, 1})
                .Hidden());
        // The text shows the stored level plus one: a level of 4 would read "From shop level 5".
        rows.push_back(UiRow::Label("Lock" + who + "Btn", {150, s.y, 420, 90},
                                    "From shop level " + std::to_string(s.level + 1), 36,
                                    {0.8f, 0.8f, 0.8f, 1})
                           .Hidden());
    }
    rows.push_back(presentation::UiStyle::CloseButton("CloseServices", kSize));
    return rows;
}

}  // namespace

void StaffPanelBuilder::Build(startup::SceneContext& scene) {
    GameManager* gm = scene.Need(scene.game, "game manager", "StaffPanel");
    GameObject* window = gm ? scene.Window("ServicesPanel", "Staff", kSize) : nullptr;
    if (!window) return;
    GameObject& panel = *window;
    UiActions actions = {presentation::UiStyle::CloseAction(panel)};
    std::vector<UiBinding> bindings;
    for (const Staff& s : kStaff) {
        const std::string who = s.who;
        actions["unlock" + who] = presentation::Click(*gm, s.unlock);
        // Takes the address of the field inside this game manager, so the build fills the
        // manager's own reference.
        bindings.emplace_back("Unlock" + who + "Btn", &(gm->*s.unlockButton));
        bindings.emplace_back("Owned" + who + "Btn", &(gm->*s.owned));
        bindings.emplace_back("Lock" + who + "Btn", &(gm->*s.locked));
    }
    UiTable::Build(panel, StaffRows(), actions, bindings);
}

}  // namespace core

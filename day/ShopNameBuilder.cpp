/*
 * Lays out the naming panel and a matching row in the settings window from two tables, then wires
 * both to one new ShopNameManager. The manager is created first, because the table build writes
 * the panel into it and the Save buttons call back to it. The two entry fields and the sign's text
 * are handed over afterwards, and one whose element is not found stays unset. Without a panel
 * canvas nothing is made at all.
 */
#include "day/ShopNameBuilder.h"

#include "day/ShopNameManager.h"
#include "platform/Engine.h"
#include "platform/InputField.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace day {

using namespace platform;
using presentation::kButtonColor;
using presentation::kPanelColor;
using presentation::kWhite;

namespace {

constexpr Color kFieldColor{1, 1, 1, 0.15f};

// The ids "save" and "save1" tie a button to its handler in Build, and the element names are
// looked up there too, so a rename has to be made in both places.
const UiRow kPanel[] = {
    UiRow::Panel("ShopNamePanel", {0, 0, 900, 420}, kPanelColor).Hidden(),
    UiRow::Label("ShopNameTitle", {0, 130, 820, 80}, "Name your store", 48, kWhite).In("ShopNamePanel"),
    UiRow::Panel("ShopNameInput", {0, 10, 700, 90}, kFieldColor).In("ShopNamePanel"),
    UiRow::Label("ShopNameInputText", {0, 0, 680, 80}, "", 40, kWhite).In("ShopNameInput").NoRaycast(),
    UiRow::Button("SaveShopNameBtn", {0, -130, 300, 100}, "Save", "save", kButtonColor).In("ShopNamePanel"),
};

// The second field: the settings window's first row, under its title.
const UiRow kSettingsRows[] = {
    UiRow::Label("ShopNameCaption1", {-250, 320, 380, 60}, "Store name", 36, kWhite),
    UiRow::Panel("ShopNameInput1", {130, 320, 360, 64}, kFieldColor),
    UiRow::Label("ShopNameInput1Text", {0, 0, 340, 56}, "", 32, kWhite).In("ShopNameInput1").NoRaycast(),
    UiRow::Button("SaveShopNameBtn1", {400, 320, 150, 64}, "Save", "save1", kButtonColor),
};

InputField* AddField(const UiPanel& built, const char* field, const char* text) {
    GameObject* element = built.Element(field);
    if (!element) return nullptr;
    auto& input = element->AddComponent<InputField>();
    // The field limits the typing; CleanName cuts to the same length again when the name is saved.
    input.characterLimit = static_cast<int>(ShopNameManager::kMaxLength);
    input.textComponent = built.Get<Text>(text);
    return &input;
}

}  // namespace

void ShopNameBuilder::Build(startup::SceneContext& scene) {
    constexpr const char* kWho = "ShopName";
    GameObject* panels = scene.Need(scene.canvases.panels, "panel canvas", kWho);
    if (!panels) return;
    GameObject& object = scene.engine.CreateObject("ShopNameManager");
    auto& names = object.AddComponent<ShopNameManager>();
    // Captured by copy in both handlers, so a click tests the manager before using it.
    const Ref<ShopNameManager> ref(&names);
    const UiPanel built = UiTable::Build(*panels, kPanel,
                                         {{"save", presentation::SoundManager::WithClick([ref] {
                                               if (!ref) return;
                                               ref->SaveShopName();
                                               if (ref->ShopNamePanel) ref->ShopNamePanel->SetActive(false);
                                           })}},
                                         {{"ShopNamePanel", &names.ShopNamePanel}});
    names.shopNameInputField = AddField(built, "ShopNameInput", "ShopNameInputText");
    if (GameObject* settings = scene.Find(scene.canvases.panels, "SettingsPanel", kWho)) {
        const UiPanel rows = UiTable::Build(
            *settings, kSettingsRows,
            {{"save1", presentation::SoundManager::WithClick([ref] {
                  if (ref) ref->SaveShopName1();
              })}});
        names.shopNameInputField1 = AddField(rows, "ShopNameInput1", "ShopNameInput1Text");
    }
    // The store has to be built before this runs, or there is no sign to find; the name is then
    // still stored and shown in the fields.
    if (GameObject* sign = scene.store.root ? scene.store.root->Find("ShopSign/ShopSignLabel") : nullptr)
        names.shopNameText = sign->GetComponent<Text>();
    else
        scene.Find(scene.store.root, "ShopSign/ShopSignLabel", kWho);  // says what is missing
}

}  // namespace day

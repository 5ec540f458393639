/*
 * Builds the offer to throw away empty boxes: a button on the heads-up canvas, a panel that asks,
 * and a panel that shows the result. The rows are tables whose action names are tied to callbacks
 * in Build, and the stock component receives the panels it needs through its own fields. A click
 * opens the offer, the offer either calls DiscardEmptyBoxes or closes, and the result panel has
 * its own button to close it.
 */
#include "customers/DiscardBoxesPanelBuilder.h"

#include <string>

#include "customers/Shop_Items_Manger.h"
#include "platform/Engine.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace customers {

using namespace platform;
using presentation::kButtonColor;
using presentation::kPanelColor;
using presentation::kWhite;

namespace {

// Must stay above kPanels, which reads it: objects in one file are initialised from top to bottom,
// so the panel's text would otherwise be taken from a string not yet built. The cost comes from
// kDiscardEnergy here and on the button, so the two texts agree.
const std::string kOfferText = "Throw away every empty box lying in the store for " +
                               std::to_string(Shop_Items_Manger::kDiscardEnergy) + " energy?";

// Kept apart from kPanels because it goes on another canvas and stays visible while the panels are
// hidden.
const UiRow kButton[] = {
    UiRow::Button("TrashEmptyBox", {860, 290, 190, 70}, "Empty boxes", "openDiscard", kButtonColor),
};

const UiRow kPanels[] = {
    UiRow::Panel("DiscardBoxesPanel", {0, 0, 900, 420}, kPanelColor).Hidden(),
    UiRow::Label("DiscardBoxesText", {0, 90, 820, 160}, kOfferText, 38, kWhite).In("DiscardBoxesPanel"),
    UiRow::Button("DiscardEmptyBoxesBtn", {-170, -120, 360, 100},
                  "Discard (" + std::to_string(Shop_Items_Manger::kDiscardEnergy) + " energy)", "discard", kButtonColor)
        .In("DiscardBoxesPanel"),
    UiRow::Button("CloseDiscardBoxes", {210, -120, 260, 100}, "Close", "closeOffer", kButtonColor).In("DiscardBoxesPanel"),
    UiRow::Panel("DiscardResultPanel", {0, 0, 900, 360}, kPanelColor).Hidden(),
    UiRow::Label("DiscardResultText", {0, 60, 820, 140}, "", 38, kWhite).In("DiscardResultPanel"),
    UiRow::Button("DiscardResultOk", {0, -110, 260, 100}, "OK", "closeResult", kButtonColor).In("DiscardResultPanel"),
};

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void DiscardBoxesPanelBuilder::Build(startup::SceneContext& scene, Shop_Items_Manger& stock) {
    constexpr const char* kWho = "DiscardBoxes";
    GameObject* panels = scene.Need(scene.canvases.panels, "windows canvas", kWho);
    GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", kWho);
    // Both canvases are looked up before this test, so one missing canvas does not skip the lookup
    // of the other. Nothing is built unless both exist, since the button and the panels are of no
    // use alone.
    if (!panels || !hud) return;
    Shop_Items_Manger* shop = &stock;
    // The callbacks keep a copy of this Ref instead of the raw pointer and test it at each click,
    // so a button that outlives the component does nothing.
    const Ref<Shop_Items_Manger> ref(shop);
    // The names must match the action names in kPanels. The callbacks read the panel fields when
    // clicked, not now, so they can be made before the panels exist.
    const UiActions actions = {
        {"discard", presentation::SoundManager::WithClick([ref] {
             if (ref) ref->DiscardEmptyBoxes();
         })},
        {"closeOffer", presentation::SoundManager::WithClick([ref] {
             if (ref) Show(ref->purchasingPanel, false);
         })},
        {"closeResult", presentation::SoundManager::WithClick([ref] {
             if (ref) Show(ref->discardEmptyBoxPanel, false);
         })},
    };
    // Ties rows to the component's fields by row name, so renaming a row in kPanels means renaming
    // it here too.
    UiTable::Build(*panels, kPanels, actions,
                   {{"DiscardBoxesPanel", &shop->purchasingPanel},
                    {"DiscardResultPanel", &shop->discardEmptyBoxPanel},
                    {"DiscardResultText", &shop->discardEmptyBoxTetx}});
    UiTable::Build(*hud, kButton, {{"openDiscard", presentation::SoundManager::WithClick([ref] {
                                        if (ref) Show(ref->purchasingPanel, true);
                                    })}});
}

}  // namespace customers

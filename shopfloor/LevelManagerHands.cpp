/*
 * Carries out the player's actions on the carried box and the selected shelf, and shows timed
 * warnings. The box actions fetch the hands through Hands(), which wires up the shared buttons
 * when it meets new ones, and pass the work on to them. Which shelf or trash can is meant was
 * decided earlier by the aim, through SelectedShelfDetails and canTrash. The two warning panels
 * share isActive, so one warning runs at a time.
 */
#include "shopfloor/LevelManager.h"

#include <string>

#include "platform/Log.h"
#include "platform/UiFactory.h"
#include "rewards/AdsManager.h"
#include "shopfloor/BoxDetailsGUI.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ShelfDetails.h"
#include "tutorial/Tutorial.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;
using platform::Outline;
using platform::Quaternion;
using platform::UiFactory;
using platform::Vector3;

// --- warnings ---

void LevelManager::ShowWarning(std::string_view text) {
    // A dropped warning must not rewrite the one on screen.
    if (isActive) return;
    if (warningMsg1) warningMsg1->text = std::string(text);
    HideWarning();
}

// Despite its name this shows the panel and lets TimedWarning hide it again. isActive is set
// before the routine starts, so a second request in the meantime is dropped, not queued. Without a
// panel the flag stays clear and later warnings are not blocked.
void LevelManager::HideWarning() {
    if (isActive) return;
    if (!warningMsgPanel1) {
        Log::Warning("LevelManager: no warning panel for '{}'", warningMsg1 ? warningMsg1->text : "");
        return;
    }
    isActive = true;
    StartRoutine(TimedWarning(warningMsgPanel1));
}

void LevelManager::HideWarning1() {
    if (isActive) return;
    if (!warningMsgPanel2) {
        Log::Warning("LevelManager: no panel for the trashed goods warning");
        return;
    }
    isActive = true;
    StartRoutine(TimedWarning(warningMsgPanel2));
}

// The panel reference is taken by value because the routine outlives the call that started it; a
// reference parameter could dangle after the wait.
platform::Routine LevelManager::TimedWarning(Ref<GameObject> panel) {
    UiFactory::Show(panel, true);
    co_await platform::WaitSeconds(kWarningSeconds);
    UiFactory::Show(panel, false);
    isActive = false;
}

// --- the box in hand ---

void LevelManager::LinkHands() {
    GrabItem* hands = GrabItem::instance.Get();
    if (!hands) {
        // Hands switched on later (the loading panel brings objects on one by one) get the
        // buttons at the first physics step that finds them.
        Log::Info("LevelManager: no hands in the scene yet; boxes cannot be carried until they come");
        return;
    }
    // Hands() compares against this, so the wiring runs once for each new hands object and not on
    // each call.
    linkedHands_ = hands;
    if (boxDetailsGUI && !boxDetailsGUI->GetComponent<BoxDetailsGUI>())
        Log::Warning("LevelManager: the box details panel shows no box's details");
    // The hands and the controller share the box buttons; hands set up on their own keep theirs.
    if (throwBtn) hands->throwBtn = throwBtn;
    if (openbtn) hands->openbtn = openbtn;
    if (closebtn) hands->closebtn = closebtn;
    if (boxCamera) hands->boxCamera = boxCamera;
}

GrabItem* LevelManager::Hands() {
    GrabItem* hands = GrabItem::instance.Get();
    if (hands && linkedHands_.Get() != hands) LinkHands();
    return hands;
}

// Being const, this cannot link new hands as Hands() does. Without hands it returns a default
// CarriedBox, which callers treat as carrying nothing.
CarriedBox LevelManager::Carried() const {
    const GrabItem* hands = GrabItem::instance.Get();
    return hands ? hands->Carried() : CarriedBox{};
}

void LevelManager::ClearHandsCooltime() {
    if (GrabItem* hands = Hands()) hands->ClearCooltime();
}

void LevelManager::ShowBoxDetails(GameObject& box) {
    auto* details = boxDetailsGUI ? boxDetailsGUI->GetComponent<BoxDetailsGUI>() : nullptr;
    const auto* aimed = box.GetComponent<InteractableObject>();
    // A box without a count leaves the panel's contents as they were.
    if (details && aimed && aimed->objectCountinBox) details->Show(*aimed->objectCountinBox);
}

void LevelManager::MarkBoxSelected(GameObject& box, bool selected) {
    if (auto* aimed = box.GetComponent<InteractableObject>()) aimed->isSelected = selected;
}

void LevelManager::Open() {
    if (GrabItem* hands = Hands()) hands->OpenHeld();
}

void LevelManager::Close() {
    if (GrabItem* hands = Hands()) hands->CloseHeld();
}

void LevelManager::Place() {
    GrabItem* hands = Hands();
    if (!hands) {
        Log::Warning("LevelManager: nothing to place from: no hands in the scene");
        return;
    }
    hands->PlaceOne(SelectedShelfDetails.Get());
}

// The hold ends first, or the next repeat in HeldPlacement could put the returned unit straight
// back on the shelf.
void LevelManager::ReturnPlacement() {
    isButtonHeld = false;
    if (GrabItem* hands = Hands()) hands->ReturnOne(SelectedShelfDetails.Get());
}

// The touch is reported to the checkout and the box camera goes off before the checks, so both
// happen even when the throw is refused. The hint follows only when ThrowHeld reports success.
void LevelManager::ThrowObject() {
    PointerOverUI();
    if (boxCamera) boxCamera->SetEnabled(false);
    if (noTrashDuringTutorial || FurniturePicked()) {
        Log::Info("LevelManager: the box cannot be thrown {}",
                  noTrashDuringTutorial ? "during this tutorial step" : "while furniture is placed");
        return;
    }
    GrabItem* hands = Hands();
    if (!hands || hands->HandsEmpty()) return;
    if (!playerCamera) {
        Log::Error("LevelManager: no player camera to throw the box along");
        return;
    }
    if (hands->ThrowHeld(playerCamera->gameObject().Forward())) HintGoToCounter();
}

void LevelManager::TrashObject() {
    if (boxCamera) boxCamera->SetEnabled(false);
    if (noTrashDuringTutorial) {
        Log::Info("LevelManager: the box cannot be trashed during this tutorial step");
        return;
    }
    // Counted as the player's intent, whether or not the aim is on the can.
    if (!Tutorial()) rewards::AdsManager::LogEventIfRunning("trash_throw");
    GrabItem* hands = Hands();
    // canTrash reflects the last dispatched aim, so a tap after looking away from the can ends
    // here.
    if (!canTrash || !hands || hands->HandsEmpty()) return;
    if (!tashPoint) {
        Log::Error("LevelManager: no trash point to throw the box into");
        return;
    }
    if (!hands->TrashHeld(tashPoint->Position())) return;
    SetOutline(highlightEffect, false);
    // Cleared at once instead of waiting for the next physics step, so a second tap before then
    // does nothing.
    canTrash = false;
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get()) guide->BoxTrashed();
    HintGoToCounter();
}

void LevelManager::HintGoToCounter() {
    const core::GameManager* game = gameManager.Get();
    if (!Tutorial() && game && game->shopLevelNo == 0) ShowHint(TutorialHint::GoToCounter, true);
}

// --- shelves ---

void LevelManager::SetPrice() {
    // The shelf was chosen by the aim or by OpenPricePanel. Touch controls go off with the panel
    // and come back in PriceConfirmed, so the two methods belong together.
    ShelfDetails* shelf = SelectedShelfDetails.Get();
    if (!shelf) {
        Log::Warning("LevelManager: set price without a shelf under the crosshair");
        return;
    }
    if (PanelHoldsPlayer()) {
        Log::Info("LevelManager: a panel is open; the price panel of shelf {} waits", shelf->myUniqueId);
        return;
    }
    rewards::AdsManager::LogEventIfRunning(Tutorial() ? "setprice_panel_Opend_tutorial"
                                                      : "setprice_panel_Opend");
    shelf->ShowPricePanel();
    UiFactory::Show(setPriceBtn, false);
    SetTouchControls(false);
}

void LevelManager::OpenPricePanel(ShelfDetails& shelf) {
    SelectedShelf = &shelf.gameObject();
    SelectedShelfDetails = &shelf;
    SetPrice();
}

void LevelManager::PriceConfirmed(ShelfDetails& /*shelf*/) {
    UiFactory::Show(setPriceBtn, false);
    if (playerCamera) playerCamera->gameObject().SetActive(true);
    SetTouchControls(true);
    // With the selection dropped, Place and SetPrice have no shelf until the aim or OpenPricePanel
    // selects one again.
    SelectedShelf = nullptr;
    SelectedShelfDetails = nullptr;
}

}  // namespace shopfloor

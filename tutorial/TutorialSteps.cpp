// The sequence from the first box on: each operation is called by the component of the player's
// action, reacts only in its own step, and sets the flags that let the next step happen.
#include <algorithm>
#include <string>

#include "core/CurrencyManager.h"
#include "customers/CheckoutManager.h"
#include "customers/NPCS_Queue_Manager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ShelfDetails.h"
#include "tutorial/PathDrawer.h"
#include "tutorial/Tutorial.h"

namespace tutorial {

using platform::GameObject;
using platform::Log;
using platform::UiFactory;

namespace {

// Also false when there is no GrabItem, in which case PriceConfirmed passes over the trash step.
bool HandsHoldBox() {
    const shopfloor::GrabItem* hands = shopfloor::GrabItem::instance.Get();
    return hands && !hands->HandsEmpty();
}

}  // namespace

// Plush goes to target1 and Rack to metalRack, as long as those are set. If the matching one is
// missing, the product falls through to the search like any other kind. A box without a product,
// or a kind no row takes, ends at target1, which may be null; PanTo then logs a warning and leaves
// the controls on.
GameObject* Tutorial::RackFor(const shopfloor::InteractableObject& box) const {
    const core::ItemData* product =
        box.objectCountinBox ? box.objectCountinBox->itemDataList : nullptr;
    if (!product) return target1.Get();
    if (product->itemRackType == core::ItemRacktype::Plush && target1) return target1.Get();
    if (product->itemRackType == core::ItemRacktype::Rack && metalRack) return metalRack.Get();
    // Any other kind: the first row of the store that takes it.
    for (auto* shelf : engine().FindObjectsOfType<shopfloor::ShelfDetails>())
        if (!shelf->iscart && shelf->itemRackType == product->itemRackType) return &shelf->gameObject();
    return target1.Get();
}

// --- 4: the first box in the hands ---

void Tutorial::BoxPickedUp(shopfloor::InteractableObject& box) {
    // One entry for both boxes: in SecondBox, with the delivery in, the call is handed to
    // SecondBoxPickedUp, and in FirstBox it starts the stocking. In other steps picking up a box
    // changes nothing here.
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !isTutorial) return;
    if (step_ == TutorialStep::SecondBox && DeliveryArrived()) {
        SecondBoxPickedUp(box);
        return;
    }
    if (step_ != TutorialStep::FirstBox) return;
    // A player who takes another box than the one pointed at is guided with that one.
    if (GameObject* pointed = tutorialBox_.Get(); pointed && pointed != &box.gameObject())
        if (auto* other = pointed->GetComponent<shopfloor::InteractableObject>()) UiFactory::Show(other->arrow, false);
    tutorialBox_ = &box.gameObject();
    SetStep(TutorialStep::Stocking);
    // Stays set through the stocking; PriceConfirmed lifts it when the trash step begins.
    lm->noTrashDuringTutorial = true;
    GameObject* rack = RackFor(box);
    PathTo(rack);
    ShowPanel(4, false);
    ObjectiveDone(4);
    LogEvent("first_crate_pickup_tutorial");
    PanTo(rack);
    LogEvent("rack_camera_pan_tutorial");
    ShowLater(5, kObjectiveDelay);
    const core::ItemData* product = box.objectCountinBox ? box.objectCountinBox->itemDataList : nullptr;
    if (product && product->itemRackType == core::ItemRacktype::Plush) UiFactory::Show(arrowWoodenRack, true);
}

// --- 5: stocking ---

void Tutorial::FirstUnitPlaced() {
    // In SecondPrice this only logs, and only once thanks to secondRackStocked_. In Stocking it
    // does not change the step either: BoxEmptied or PriceConfirmed does that, so the player can
    // go on placing units.
    shopfloor::LevelManager* lm = Controller();
    if (step_ == TutorialStep::SecondPrice && !secondRackStocked_) {
        secondRackStocked_ = true;
        LogEvent("placeitem_gijoe_rack_tutorial");
        return;
    }
    if (!lm || !lm->isTutorialCrate || step_ != TutorialStep::Stocking) return;
    ShowObjective(4, false);
    // The aim stays on the row while the player keeps placing.
    if (lm->cf2Canvas) lm->cf2Canvas->SetEnabled(false);
    LogEvent("placeitem_teddy_rack_tutorial");
}

// Gives back the canvas that FirstUnitPlaced switched off. It has to come before BoxEmptied, which
// clears isTutorialCrate; called after it, this returns without doing anything.
void Tutorial::BoxFoundEmpty() {
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !lm->isTutorialCrate) return;
    if (lm->cf2Canvas) lm->cf2Canvas->SetEnabled(true);
}

void Tutorial::PlacementRefused() {
    // A full row with goods still in the box: the player must be able to turn to the next row.
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !lm->isTutorialCrate || step_ != TutorialStep::Stocking) return;
    if (lm->cf2Canvas) lm->cf2Canvas->SetEnabled(true);
}

// The flag and the arrow go in whatever step the box runs empty. The step moves to Pricing only
// from Stocking, because a price confirmed with goods still in the box has already moved it to
// Trash and must not be undone.
void Tutorial::BoxEmptied() {
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !lm->isTutorialCrate) return;
    lm->isTutorialCrate = false;
    UiFactory::Show(arrowWoodenRack, false);
    if (step_ == TutorialStep::Stocking) SetStep(TutorialStep::Pricing);
}

// --- 6 and 15: a price confirmed ---

void Tutorial::PriceConfirmed() {
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !lm->isTutorail) return;
    // The closing price counts even if the delivered box was never reported as picked up, hence
    // SecondBox beside SecondPrice. Complete lowers isTutorail, so a later price stops at the
    // check above.
    if (DeliveryArrived() && (step_ == TutorialStep::SecondBox || step_ == TutorialStep::SecondPrice)) {
        LogEvent("set_AquaMen_price_tutorial");
        LogEvent("Tutorial_Complete");
        Complete();
        return;
    }
    // Stocking is accepted as well as Pricing: the player may set the price before the box is
    // empty.
    if (step_ != TutorialStep::Stocking && step_ != TutorialStep::Pricing) return;
    SetStep(TutorialStep::Trash);
    if (lm->hudCanvas) lm->hudCanvas->SetEnabled(true);
    lm->isTutorialTrash = true;
    // Cleared here too, since BoxEmptied may not have come yet when the price is set early.
    lm->isTutorialCrate = false;
    lm->noTrashDuringTutorial = false;
    UiFactory::Show(arrowWoodenRack, false);
    PathTo(target2.Get());
    ShowPanel(5, false);
    ObjectiveDone(5);
    UiFactory::Show(trashArrow, true);
    ShowLater(6, kObjectiveDelay);
    LogEvent("set_teddy_price_tutorial");
    // Must stay below the step and flag changes: TrashFlightEnded returns unless the step is Trash
    // and isTutorialTrash is set. It makes its own pan to target3, so the pan to the trash is left
    // out on this way.
    if (!HandsHoldBox()) {
        // Nothing left to trash (the box went elsewhere): the trash step has nothing to wait for.
        Log::Info("Tutorial: no box in the hands at the trash step; on to the board");
        TrashFlightEnded();
        return;
    }
    PanTo(lm->tashPoint.Get());
}

// --- 7: the empty box into the trash ---

void Tutorial::BoxTrashed() {
    // The step stays Trash while the box is in the air; TrashFlightEnded is what moves it on to
    // the board.
    if (step_ != TutorialStep::Trash) return;
    for (int n = 1; n <= 6; ++n) ShowObjective(n, false);
    UiFactory::Show(TrashEmptyBox, false);
    LogEvent("trash_throw_teddy_tutorial");
}

// Reached at the end of the box's flight, or straight from PriceConfirmed when the hands are
// empty. Moving the step to Board makes a second call harmless, and isTutorialBoard is the flag
// BoardTapped waits for.
void Tutorial::TrashFlightEnded() {
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !isTutorial || !lm->isTutorialTrash || step_ != TutorialStep::Trash) return;
    SetStep(TutorialStep::Board);
    lm->noTrashDuringTutorial = false;
    lm->isTutorialTrash = false;
    lm->isTutorialBoard = true;
    UiFactory::Show(priceTagArrow, false);
    UiFactory::Show(boardArrow, true);
    if (pathDrawer) pathDrawer->target = target3;
    HidePath();
    ShowPanel(6, false);
    ShowPanel(7, false);
    ObjectiveDone(7);
    UiFactory::Show(trashArrow, false);
    PanTo(target3.Get());
    ShowLater(8, kObjectiveDelay);
}

// --- 8: the board opens the store ---

void Tutorial::BoardTapped() {
    // The step check keeps later taps on the board from restarting the counter part. The path
    // leads to target4 while the camera turns to CheckoutTable, so the two can be placed apart.
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !lm->isTutorialBoard || step_ != TutorialStep::Board) return;
    SetStep(TutorialStep::Counter);
    lm->isTutorialBoard = false;
    lm->isTutorialChecOut = true;
    PathTo(target4.Get());
    ShowPanel(8, false);
    ObjectiveDone(8);
    UiFactory::Show(checkoutTableArrow, true);
    PanTo(CheckoutTable.Get());
    LogEvent("open_shop_camera_pan_tutorial");
    ShowLater(9, kObjectiveDelay);
    UiFactory::Show(boardArrow, false);
    LogEvent("open_shop_tutorial");
}

// --- 9 to 11: the counter ---

void Tutorial::CounterTaken() {
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !isTutorial || step_ != TutorialStep::Counter) return;
    SetStep(TutorialStep::Checkouts);
    // Both counts start afresh before the text is written, so the objective opens with 0/3.
    served_ = 0;
    noCustomerFor_ = 0;
    if (auto* checkout = core::Reach(customers::CheckoutManager::Instance, "checkout")) checkout->isTutorial = true;
    if (auto* queue = core::Reach(customers::NPCS_Queue_Manager::Instance, "customer queue"))
        queue->SpawnNpcsForTutorial();
    UiFactory::Show(boardArrow, false);
    HidePath();
    ShowPanel(9, false);
    ObjectiveDone(9);
    UiFactory::Show(checkoutTableArrow, false);
    ShowPanel(10, true);
    SetCheckoutsText();
}

// Each accepted payment restarts the wait for customers and adds one, held at kTutorialCheckouts.
// Below that the lesson goes on; on reaching it EndCheckoutLesson changes the step, so further
// payments are no longer counted.
void Tutorial::CheckoutCompleted() {
    shopfloor::LevelManager* lm = Controller();
    if (!lm || !lm->isTutorial2Customer || step_ != TutorialStep::Checkouts) return;
    ShowPanel(9, false);
    noCustomerFor_ = 0;
    served_ = std::min(served_ + 1, kTutorialCheckouts);
    SetCheckoutsText();
    if (served_ < kTutorialCheckouts) return;
    EndCheckoutLesson();
}

// Called when enough customers are served and also when the shelves are bare. Leaving the
// Checkouts step at once stops both the counting and KeepCustomersComing, while the next hint
// follows later in ThirdCheckout.
void Tutorial::EndCheckoutLesson() {
    SetStep(TutorialStep::LeaveCounter);
    ObjectiveDone(10);
    ShowPanel(10, false);
    StartRoutine(ThirdCheckout());
}

platform::Routine Tutorial::ThirdCheckout() {
    co_await platform::WaitSeconds(kObjectiveDelay);
    ShowObjective(11, true);
    ShowPanel(11, true);
    if (shopfloor::LevelManager* lm = Controller()) lm->leavecheckouttutorial = true;
}

// With served_ at 2 the line ends in 2/3. The total is written out here and in the log lines of
// KeepCustomersComing, so a change to kTutorialCheckouts has to be made there as well.
void Tutorial::SetCheckoutsText() {
    const Objective& objective = objectives[10];
    if (auto* text = objective.text ? objective.text->GetComponent<platform::Text>() : nullptr)
        text->text = std::string(kCheckoutsText) + std::to_string(served_) + "/3";
}

// Names the laptop as the next goal but does not pan yet; ViewBackFromCounter does that once the
// view is back with the player.
void Tutorial::CounterLeft() {
    if (step_ != TutorialStep::LeaveCounter) return;
    SetStep(TutorialStep::Laptop);
    UiFactory::Show(arrowWoodenRack, false);
    ShowPanel(11, false);
    ShowPanel(12, false);
    ObjectiveDone(11);
    UiFactory::Show(lapTopArrow, true);
}

void Tutorial::ViewBackFromCounter() {
    if (step_ == TutorialStep::Laptop) PanTo(lapTop.Get());
}

// --- 12: the laptop ---

void Tutorial::LaptopOpened() {
    if (step_ != TutorialStep::Laptop) return;
    laptopOpened_ = true;
    for (int n = 10; n <= 12; ++n) ShowPanel(n, false);
    for (int n = 8; n <= 12; ++n) ShowObjective(n, false);
    UiFactory::Show(lapTopArrow, false);
}

// --- keeping every step possible ---

void Tutorial::KeepCustomersComing() {
    if (step_ != TutorialStep::Checkouts) return;
    auto* queue = customers::NPCS_Queue_Manager::Instance.Get();
    const auto* checkout = customers::CheckoutManager::Instance.Get();
    if (!queue || !checkout) return;
    // Shoppers who only walk through do not count: the lesson waits for someone to serve.
    // A customer gone back to the pool from the counter serves nobody.
    const auto* atCounter = checkout->npc.Get();
    if (!queue->npcsInQueue.empty() || (atCounter && atCounter->gameObject().ActiveInHierarchy())) {
        noCustomerFor_ = 0;
        return;
    }
    noCustomerFor_ += static_cast<float>(platform::Time::DeltaTime());
    if (noCustomerFor_ < kNoCustomerSeconds) return;
    // Reset before either outcome, so a new customer gets the full wait to arrive instead of
    // another being sent on the next frame.
    noCustomerFor_ = 0;
    const auto shelves = engine().FindObjectsOfType<shopfloor::ShelfDetails>();
    // Carts do not count as shelves here. A store without any shelf also passes this test, and the
    // lesson ends there too.
    if (std::none_of(shelves.begin(), shelves.end(), [](const auto* s) { return !s->iscart && !s->IsEmpty(); })) {
        // Nothing is left to sell and the counter cannot be left to restock: the lesson ends
        // with the customers it had.
        Log::Info("Tutorial: the shelves are bare after {} of 3 customers; the counter can be left", served_);
        EndCheckoutLesson();
        if (shopfloor::LevelManager* lm = Controller()) UiFactory::Show(lm->returnCheckOutBtn, true);
        return;
    }
    Log::Info("Tutorial: nobody is left to serve after {} of 3; one more customer comes", served_);
    queue->SpawnForTutorial();
}

// Covers the steps in which the guide depends on one particular box. Only in FirstBox is a
// vanished box replaced by another; in the two later steps there is nothing to put back and the
// method returns.
void Tutorial::KeepBoxInReach() {
    if (step_ != TutorialStep::FirstBox && step_ != TutorialStep::SecondBox && step_ != TutorialStep::SecondPrice)
        return;
    GameObject* box = tutorialBox_.Get();
    if (!box && step_ != TutorialStep::FirstBox) return;
    if (!box) {
        // The pointed-at box went away before it was picked up: point at another one.
        GameObject* next = FirstBoxFallback();
        if (!next) return;
        Log::Info("Tutorial: the first box is gone; the guide points at {}", next->name);
        tutorialBox_ = next;
        tutorialBoxStart_ = next->Position();
        if (auto* crate = next->GetComponent<shopfloor::InteractableObject>()) UiFactory::Show(crate->arrow, true);
        PathTo(next);
        return;
    }
    if (box->Position().y >= kLostBoxHeight) return;
    Log::Info("Tutorial: box {} fell off the floor; it is put back", box->name);
    box->SetPosition(tutorialBoxStart_);
    if (auto* body = box->GetComponent<platform::Rigidbody>()) {
        // Without this the box would arrive with the speed of its fall. Waking the body lets it
        // settle at the old place.
        body->velocity = platform::Vector3::Zero();
        body->WakeUp();
    }
}

}  // namespace tutorial

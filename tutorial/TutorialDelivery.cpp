// The end of the sequence: one order on the laptop, its delivery and the skip, the delivered
// box onto the metal rack, its price, and the completion that stores "StartGame".
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "customers/CheckoutManager.h"
#include "day/TimerScript.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiFactory.h"
#include "rewards/AdsManager.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/RackPlacementController.h"
#include "supply/Order_Manager.h"
#include "supply/PurchasingShop.h"
#include "tutorial/PathDrawer.h"
#include "tutorial/Tutorial.h"

namespace tutorial {

using platform::GameObject;
using platform::Log;
using platform::UiFactory;

bool Tutorial::DeliveryArrived() {
    const supply::Order_Manager* orders = supply::Order_Manager::Instance.Get();
    return orders && orders->pickUpBox;
}

// --- 12: the laptop's order ---

void Tutorial::CartFilled() {
    if (step_ != TutorialStep::Laptop) return;
    if (auto* game = core::GameManager::Instance.Get()) UiFactory::Show(game->handAnimOnproduct, false);
    UiFactory::Show(handInShopBuyBtn, true);
}

void Tutorial::OrderBought() {
    if (step_ != TutorialStep::Laptop) return;
    SetStep(TutorialStep::Delivery);
    if (auto* shop = supply::PurchasingShop::Instance.Get()) shop->SetOtherTabsClickable(true);
    UiFactory::Show(handInShopBuyBtn, false);
    UiFactory::Show(handOnEnergy, true);
    if (shopfloor::LevelManager* lm = Controller()) lm->isTutorialLaptop = false;
}

// --- 13: the delivery ---

void Tutorial::DeliverySkipped() {
    UiFactory::Show(handOnEnergy, false);
}

void Tutorial::DeliveredBoxArrived(GameObject& box) {
    // A delivery can only come from the laptop's order; one that beats the step that asks for it
    // (the shop still open, the buy not yet told) is the step's box all the same.
    if (step_ != TutorialStep::Laptop && step_ != TutorialStep::Delivery) {
        Log::Info("Tutorial: box {} is delivered outside the delivery step; it is an ordinary box", box.name);
        return;
    }
    SetStep(TutorialStep::SecondBox);
    UiFactory::Show(handOnEnergy, false);
    UiFactory::Show(handInShopBuyBtn, false);
    tutorialBox_ = &box;
    tutorialBoxStart_ = box.Position();
    target = &box;
    PathTo(&box);
    ShowObjective(13, true);
    CameraPan();
    if (auto* crate = box.GetComponent<shopfloor::InteractableObject>()) UiFactory::Show(crate->arrow, true);
}

// --- 14: the delivered box onto the metal rack ---

void Tutorial::SecondBoxPickedUp(shopfloor::InteractableObject& box) {
    shopfloor::LevelManager* lm = Controller();
    if (!lm) return;
    if (GameObject* pointed = tutorialBox_.Get(); pointed && pointed != &box.gameObject())
        if (auto* other = pointed->GetComponent<shopfloor::InteractableObject>()) UiFactory::Show(other->arrow, false);
    tutorialBox_ = &box.gameObject();
    SetStep(TutorialStep::SecondPrice);
    UiFactory::Show(box.arrow, false);
    GameObject* rack = RackFor(box);
    PathTo(rack);
    target = rack;
    lm->noTrashDuringTutorial = true;
    isTutorial = false;
    PanTo(rack);
}

// --- 15: the price, and the end ---

void Tutorial::Complete() {
    shopfloor::LevelManager* lm = Controller();
    if (!lm) return;
    SetStep(TutorialStep::Complete);
    lm->noTrashDuringTutorial = false;
    lm->isTutorialTrash = false;
    lm->isTutorialChecOut = false;
    ShowObjective(12, false);
    ShowObjective(13, false);
    HidePath();
    if (auto* orders = supply::Order_Manager::Instance.Get()) orders->pickUpBox = false;
    lm->isTutorail = false;
    if (auto* checkout = customers::CheckoutManager::Instance.Get()) checkout->isTutorial = false;
    if (auto* racks = shopfloor::RackPlacementController::Instance.Get()) racks->isTutorial = false;
    UiFactory::Show(lm->shopBtn, true);
    UiFactory::Show(TrashEmptyBox, true);
    UiFactory::Show(jumpbtn, true);
    UiFactory::Show(closeBtnOnShop, true);
    if (auto* currency = core::CurrencyManager::Instance.Get()) {
        if (currency->addCashBtn) currency->addCashBtn->interactable = true;
        if (currency->addEnergyBtn) currency->addEnergyBtn->interactable = true;
    }
    // The throw button belongs to a box in the hands: the emptied box is still there.
    const shopfloor::GrabItem* hands = shopfloor::GrabItem::instance.Get();
    if (hands && !hands->HandsEmpty()) UiFactory::Show(lm->throwBtn, true);
    platform::Prefs& prefs = platform::Prefs::Current();
    prefs.SetInt(kDoneKey, 1);
    prefs.Flush();
    if (auto* ads = rewards::AdsManager::Instance.Get()) {
        ads->StartAdTimer();
        ads->RewindCountdown();
    }
    if (furniturbtn) furniturbtn->interactable = true;
    if (auto* clock = day::TimerScript::instance.Get())
        for (const auto* staff : {&clock->cashiers, &clock->cashiers1, &clock->restocker}) UiFactory::Show(*staff, true);
    Log::Info("Tutorial: complete; the game is kept from now on");
    PanTo(lm->tashPoint.Get());
}

}  // namespace tutorial

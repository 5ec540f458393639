/*
 * Opens the laptop shop and the hiring panels, and announces tutorial objectives after a delay.
 * The shop methods refresh the product cards, set which of them can be clicked, show the canvas
 * and then choose a panel in it; the tutorial narrows these choices. The hiring methods first
 * check a stored unlock value and show an unlock panel instead while it is 0. Partners such as the
 * product shop or the game manager may be absent, and the steps that need them are then skipped.
 */
#include "shopfloor/LevelManager.h"

#include <utility>

#include "core/PublishedPart.h"
#include "customers/CheckoutCounter.h"
#include "customers/ShopStock.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/UiFactory.h"
#include "supply/CartManager.h"
#include "supply/PurchasingShop.h"
#include "tutorial/Tutorial.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;
using platform::Outline;
using platform::Quaternion;
using platform::UiFactory;
using platform::Vector3;

namespace {

// The product card the tutorial lets the player pick.
constexpr int kTutorialProductCard = 2;

}  // namespace

// --- laptop shop ---

supply::PurchasingShop* LevelManager::ProductShop() {
    return core::Reach(supply::PurchasingShop::Instance, "product shop");
}

void LevelManager::RefreshCards() {
    if (core::GameManager* game = gameManager.Get()) game->UpdateLevelData();
}

void LevelManager::SetCardsClickable(bool all) {
    core::GameManager* game = gameManager.Get();
    if (!game) return;
    // The index counts from zero. With all false, cards 0 and 1 are locked, card 2 stays clickable
    // and the cards from 3 on are locked; with all true the index does not matter.
    for (size_t i = 0; i < game->productDetailUis.size(); ++i)
        if (core::ProductDetailUi* card = game->productDetailUis[i].Get(); card && card->btn)
            card->btn->interactable = all || i == kTutorialProductCard;
}

void LevelManager::OpenShop(bool /*products*/) {
    // Runs ahead of the tutorial check, so the stock is examined even when the shop then stays
    // shut.
    if (customers::ShopStock* stock = customers::ShopStock::Find()) stock->CheckAvailableItemsInShop();
    if (Tutorial() && !isTutorialLaptop) return;
    if (core::GameManager* game = gameManager.Get()) game->checkRestocker();
    RefreshCards();
    if (supply::PurchasingShop* shop = ProductShop(); shop && !Tutorial()) shop->SetOtherTabsClickable(true);
    if (Tutorial()) {
        if (supply::PurchasingShop* shop = ProductShop()) {
            shop->SetOtherTabsClickable(false);
            shop->OpenProductsPanel();
        }
        if (tutorial::Tutorial* guide = tutorial::Tutorial::Find()) guide->LaptopOpened();
        if (delBtnOnCart) delBtnOnCart->interactable = false;
        if (core::GameManager* game = gameManager.Get()) UiFactory::Show(game->handAnimOnproduct, true);
        SetCardsClickable(false);
    } else {
        if (delBtnOnCart) delBtnOnCart->interactable = true;
        SetCardsClickable(true);
    }
    // The tabs, cards and tutorial have been updated by now even if there is no canvas; just the
    // display is given up.
    if (!shopCAnvas) {
        Log::Error("LevelManager: no shop canvas to open");
        return;
    }
    UiFactory::Show(shopCAnvas, true);
    if (supply::PurchasingShop* shop = ProductShop()) shop->OpenProductsPanel();
}

// Unlike OpenShop, this lands on the cash or the energy panel, picked at random. The scroll
// setting is applied before the tutorial check and so changes even when the shop does not open.
void LevelManager::OpenShopProducts() {
    if (scrollRect) scrollRect->SetEnabled(!Tutorial());
    if (Tutorial() && !isTutorialLaptop) return;
    RefreshCards();
    if (!shopCAnvas) {
        Log::Error("LevelManager: no shop canvas to open");
        return;
    }
    UiFactory::Show(shopCAnvas, true);
    if (delBtnOnCart) delBtnOnCart->interactable = !Tutorial();
    SetCardsClickable(!Tutorial());
    const bool cashOffers = platform::Random::Range(0, 2) == 0;
    if (supply::PurchasingShop* shop = ProductShop()) {
        if (cashOffers)
            shop->OpenCashPanel();
        else
            shop->OpenEnergyPanel();
    }
    // Once, when the cart asks for the furniture hint, the furniture tab's alert shows.
    platform::Prefs& prefs = platform::Prefs::Current();
    supply::CartManager* cart = supply::CartManager::Instance.Get();
    // The order of the tests matters: std::exchange clears the cart's request as it reads it, so
    // it must come last. If the hint was already given, the request is left untouched.
    if (prefs.GetInt(kFurnitureHintKey) == 0 && cart && std::exchange(cart->showhand, false)) {
        if (core::GameManager* game = gameManager.Get()) UiFactory::Show(game->redAlertOnFurniture, true);
        prefs.SetInt(kFurnitureHintKey, 1);
    }
}

// Has no tutorial check: the cards and the cart's delete button become usable whatever the
// tutorial's state.
void LevelManager::OpenShopProducts1() {
    RefreshCards();
    if (!shopCAnvas) {
        Log::Error("LevelManager: no shop canvas to open");
        return;
    }
    UiFactory::Show(shopCAnvas, true);
    if (delBtnOnCart) delBtnOnCart->interactable = true;
    SetCardsClickable(true);
    if (supply::PurchasingShop* shop = ProductShop()) shop->OpenProductsPanel();
}

// --- staff ---

void LevelManager::OpenPanelFemaleCahier() {
    OpenCashierPanel(hireCashierFemalePanel, hireCashiermalePanel);
}

void LevelManager::OpenPanelmaleCahier() {
    OpenCashierPanel(hireCashiermalePanel, hireCashierFemalePanel);
}

// Both hire buttons go, since either may have led here. The other panel is hidden before the
// wanted one appears, so the two do not show together.
void LevelManager::OpenCashierPanel(const Ref<GameObject>& shown, const Ref<GameObject>& hidden) {
    if (platform::Prefs::Current().GetInt("cashierUnlocked") == 0) {
        UiFactory::Show(unlockCashierPanel, true);
        return;
    }
    UiFactory::Show(hireCashiermaleBtn, false);
    UiFactory::Show(hireCashierFemaleBtn, false);
    // This is the cashier last aimed at, stored by ProcessCashier. If that object is gone, no
    // offer is made but the panel still opens.
    if (GameObject* cashier = tempCahier.Get())
        if (customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find())
            checkout->OfferCashier(*cashier);
    UiFactory::Show(hidden, false);
    UiFactory::Show(shown, true);
}

// The cashier buttons and panels are closed as well, so the restocker panel does not share the
// screen with them.
void LevelManager::OpenPanelRestocker() {
    if (platform::Prefs::Current().GetInt("restockerUnlocked") == 0) {
        UiFactory::Show(unlockRestockerPanel, true);
        return;
    }
    UiFactory::Show(hireRestockerBtn, false);
    UiFactory::Show(hireCashiermaleBtn, false);
    UiFactory::Show(hireCashierFemaleBtn, false);
    UiFactory::Show(hireCashiermalePanel, false);
    UiFactory::Show(hireCashierFemalePanel, false);
    UiFactory::Show(hireRestockerPanel, true);
}

// --- tutorial objectives ---

platform::Routine LevelManager::ObjectiveLater(int objective) {
    co_await platform::WaitSeconds(kObjectiveDelay);
    // The tutorial is looked up after the wait, because one found before it might no longer exist
    // by then.
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Find()) guide->ShowObjective(objective, true);
}

// The routine's handle is not kept here or in the variants below, so a started objective cannot be
// called off, and two quick calls show it twice.
void LevelManager::WaitForTut() {
    StartRoutine(ObjectiveLater(6));
}
void LevelManager::WaitForTut2() {
    StartRoutine(ObjectiveLater(8));
}
void LevelManager::WaitForTut3() {
    StartRoutine(ObjectiveLater(9));
}
// Started by IntreactWithCheckout when the player takes the counter in the tutorial.
void LevelManager::WaitForTut4() {
    StartRoutine(ObjectiveLater(10));
}
// The counterpart for leaving the counter, started by ReturntWithCheckout.
void LevelManager::WaitForTut5() {
    StartRoutine(ObjectiveLater(12));
}

}  // namespace shopfloor

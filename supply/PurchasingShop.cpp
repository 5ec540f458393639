/*
 * Switches the laptop shop between its tabs by turning scene objects on and off. The open tab is
 * not remembered in a field: the objects' active state is the only record, which IsOpen reads
 * back. The public openers are built from Open and Close, which flip one tab's three objects, and
 * from CloseShopTabs and CloseTopTabsExcept, which clear the tabs inside the shop window and the
 * top-level ones. The order matters inside the shop: CloseShopTabs also closes the tab about to be
 * shown, so it has to run before Open.
 */
#include "supply/PurchasingShop.h"

#include "day/ExpensionManager.h"
#include "day/InteriorManager.h"
#include "platform/Button.h"
#include "shopfloor/LevelManager.h"
#include "supply/CartManager.h"

namespace supply {

platform::Ref<PurchasingShop> PurchasingShop::Instance;

void PurchasingShop::Awake() {
    Instance = this;
}

void PurchasingShop::OnDestroy() {
    // A shop that is destroyed after another one has taken over Instance must leave that newer
    // reference alone.
    if (Instance.Get() == this) Instance.Reset();
}

void PurchasingShop::Set(const Object& object, bool on) {
    if (object) object->SetActive(on);
}

void PurchasingShop::Open(const Object& select, const Object& unSelect, const Object& content) {
    Set(select, true);
    Set(content, true);
    Set(unSelect, false);
}

void PurchasingShop::Close(const Object& select, const Object& unSelect, const Object& content) {
    Set(select, false);
    Set(content, false);
    Set(unSelect, true);
}

// The tab to keep is named by its content object, not by one of its looks. Tabs nested inside a
// closed one keep their own state.
void PurchasingShop::CloseTopTabsExcept(const Object& keep) {
    if (keep != shopCart) HideShopCartPanel();
    if (keep != progressionCart) HideProgressionCartPanel();
    if (keep != services) HideServicesTab();
    if (keep != currency) Close(currencySelect, currencyUnSelect, currency);
}

// The button sits on the unselected look, so that is where it is switched. This changes whether a
// click works, not which tab is shown, and the products button is left out so that it stays
// usable.
void PurchasingShop::SetOtherTabsClickable(bool on) {
    for (const Object* look : {&furnitureUnSelect, &decorUnSelect, &interiorUnSelect, &candyUnSelect, &currencyUnSelect})
        if (*look)
            if (auto* button = (*look)->GetComponent<platform::Button>()) button->interactable = on;
}

void PurchasingShop::CloseShopTabs() {
    HideCandyTap();
    HideDecorPanel();
    HideInteriorPanel();
    Close(productsSelect, productsUnSelect, productsTab);
    Close(furnitureSelect, furnitureUnSelect, furnitureTab);
    Close(expansionSelect, expansionUnSelect, expansionTab);
}

void PurchasingShop::OpenProductsPanel() {
    if (auto* cartManager = CartManager::Instance.Get()) cartManager->UpdateTotalPrice();
    CloseShopTabs();
    Set(cart, true);
    ShowShopCartPanel();
    Open(productsSelect, productsUnSelect, productsTab);
    CloseTopTabsExcept(shopCart);
    // Set again on each opening, so the list scrolls freely once isTutorail is off.
    if (auto* lm = shopfloor::LevelManager::Instance.Get(); lm && lm->scrollRect)
        lm->scrollRect->SetEnabled(!lm->isTutorail);
}

void PurchasingShop::OpenFurniture() {
    CloseShopTabs();
    Set(cart, true);
    Open(furnitureSelect, furnitureUnSelect, furnitureTab);
    // The top tabs all look unselected and only the shop's content stays.
    for (const Object* look : {&shopUnSelect, &progressUnSelect, &servicesUnSelect, &currencyUnSelect})
        Set(*look, true);
    Set(progressionCart, false);
    Set(services, false);
    Set(currency, false);
}

void PurchasingShop::OpenCandyPanel() {
    CloseShopTabs();
    ShowCandyTap();
    Set(cart, true);
    ShowShopCartPanel();
    CloseTopTabsExcept(shopCart);
}

// Licence and expansion take turns, so opening one closes the other. CloseShopTabs is not called,
// so the remaining shop tabs keep their state for the next visit.
void PurchasingShop::OpenLicensePanel() {
    ShowProgressionCartPanel();
    Open(licenseSelect, licenseUnSelect, licenseTab);
    Close(expansionSelect, expansionUnSelect, expansionTab);
    CloseTopTabsExcept(progressionCart);
}

void PurchasingShop::OpenExpensionTab() {
    OpenWithoutCart(expansionSelect, expansionUnSelect, expansionTab);
    // The tab's manager stays awake beside it: what sits on a hidden tab never wakes.
    if (auto* expansion = day::ExpensionManager::Instance.Get()) expansion->OnTabShown();
}

void PurchasingShop::OpenDecorPanel() {
    OpenWithoutCart(decorSelect, decorUnSelect, decorTab);
}

void PurchasingShop::OpenInteriorPanel() {
    OpenWithoutCart(interiorSelect, interiorUnSelect, interiorTab);
    if (auto* interior = day::InteriorManager::Instance.Get()) interior->OnTabShown();
}

// Used by the expansion, decoration and interior tabs. Closing comes first because CloseShopTabs
// covers all three; called after Open it would hide the tab again.
void PurchasingShop::OpenWithoutCart(const Object& select, const Object& unSelect, const Object& content) {
    CloseShopTabs();
    Set(cart, false);
    ShowShopCartPanel();
    Open(select, unSelect, content);
    CloseTopTabsExcept(shopCart);
}

void PurchasingShop::OpenServicesPanel() {
    Open(servicesSelect, servicesUnSelect, services);
    CloseTopTabsExcept(services);
}

void PurchasingShop::OpenCashPanel() {
    // The whole shop panel is switched on first, so the cash tab can be opened while the shop is
    // hidden.
    Set(shopCAnvas, true);
    Open(currencySelect, currencyUnSelect, currency);
    Open(cashSelect, cashUnSelect, cashTab);
    Close(energySelect, energyUnSelect, energy);
    CloseTopTabsExcept(currency);
}

void PurchasingShop::OpenEnergyPanel() {
    Set(shopCAnvas, true);
    Open(currencySelect, currencyUnSelect, currency);
    Open(energySelect, energyUnSelect, energy);
    // Cash and energy share the currency tab, so the one not asked for is closed; OpenCashPanel
    // does the reverse.
    Close(cashSelect, cashUnSelect, cashTab);
    CloseTopTabsExcept(currency);
}

}  // namespace supply

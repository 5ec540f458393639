#pragma once
// The laptop shop's tabs. Every tab has a selected look, an unselected look (its button) and a
// content object; opening a tab shows the selected look and the content and hides the button,
// closing it does the reverse. The cart panel shows beside the products, furniture and cotton
// candy tabs. Tabs whose looks are not in the scene are simply skipped.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace supply {

class PurchasingShop : public platform::Component {
public:
    using Object = platform::Ref<platform::GameObject>;
    static platform::Ref<PurchasingShop> Instance;

    // Top level.
    Object shopSelect, shopUnSelect, shopCart;
    Object progressSelect, progressUnSelect, progressionCart;
    Object servicesSelect, servicesUnSelect, services;
    Object currencySelect, currencyUnSelect, currency;
    // Inside the shop.
    Object productsSelect, productsUnSelect, productsTab;
    Object furnitureSelect, furnitureUnSelect, furnitureTab;
    Object decorSelect, decorUnSelect, decorTab;
    Object interiorSelect, interiorUnSelect, interiorTab;
    Object candySelect, candyUnSelect, candytab;
    // Inside progression.
    Object licenseSelect, licenseUnSelect, licenseTab;
    Object expansionSelect, expansionUnSelect, expansionTab;
    // Inside currency.
    Object cashSelect, cashUnSelect, cashTab;
    Object energySelect, energyUnSelect, energy;
    Object cart;
    Object shopCAnvas;  // the whole shop panel

    void OpenProductsPanel();
    void OpenFurniture();
    void OpenCandyPanel();
    void OpenLicensePanel();
    // The shop's expansion, decoration and interior tabs: shown in the shop window without the cart.
    void OpenExpensionTab();
    void OpenDecorPanel();
    void OpenInteriorPanel();
    void OpenServicesPanel();
    void OpenCashPanel();
    void OpenEnergyPanel();
    void ShowShopCartPanel() { Open(shopSelect, shopUnSelect, shopCart); }
    void HideShopCartPanel() { Close(shopSelect, shopUnSelect, shopCart); }
    void ShowProgressionCartPanel() { Open(progressSelect, progressUnSelect, progressionCart); }
    void HideProgressionCartPanel() { Close(progressSelect, progressUnSelect, progressionCart); }
    void ShowExpensionTab() { Open(expansionSelect, expansionUnSelect, expansionTab); }
    void HideLicenseTab() { Close(licenseSelect, licenseUnSelect, licenseTab); }
    void HideServicesTab() { Close(servicesSelect, servicesUnSelect, services); }
    void ShowCandyTap() { Open(candySelect, candyUnSelect, candytab); }
    void HideCandyTap() { Close(candySelect, candyUnSelect, candytab); }
    void HideDecorPanel() { Close(decorSelect, decorUnSelect, decorTab); }
    void HideInteriorPanel() { Close(interiorSelect, interiorUnSelect, interiorTab); }

    // The tutorial lets the player use the products tab only: the other tabs' buttons go dim.
    void SetOtherTabsClickable(bool on);
    // True while the tab's content shows.
    static bool IsOpen(const Object& content) { return content && content->ActiveSelf(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static void Set(const Object& object, bool on);
    static void Open(const Object& select, const Object& unSelect, const Object& content);
    static void Close(const Object& select, const Object& unSelect, const Object& content);
    void CloseTopTabsExcept(const Object& keep);
    // Every tab inside the shop window closes.
    void CloseShopTabs();
    void OpenWithoutCart(const Object& select, const Object& unSelect, const Object& content);
};

}  // namespace supply

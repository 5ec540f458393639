#include "startup/SupplyBuilder.h"

#include <functional>
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "services/NotificationManager.h"
#include "supply/CartItemDeatil.h"
#include "supply/CartManager.h"
#include "supply/Order_Manager.h"
#include "supply/PurchasingShop.h"

namespace startup {

using namespace platform;
using supply::CartManager;
using supply::Order_Manager;
using supply::PurchasingShop;

namespace {

const Color kPanelColor{0.12f, 0.16f, 0.28f, 0.96f};
const Color kButtonColor{1.0f, 0.82f, 0.3f, 1};
const Color kTabColor{0.55f, 0.6f, 0.75f, 1};
const Color kWhite = Color::White();

Text& TextOf(GameObject& o) {
    return *o.GetComponent<Text>();
}

GameObject& Hidden(GameObject& o) {
    o.SetActive(false);
    return o;
}

// A button that calls a member of a component that may be gone by the time it is pressed.
template <typename T>
std::function<void()> Call(T& target, std::function<void(T&)> action) {
    return [ref = Ref<T>(&target), action] {
        if (T* t = ref.Get()) action(*t);
    };
}

// A scrolling list hung from the top of its content.
GameObject& List(Engine& engine, GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& list = UiFactory::Panel(parent, name, at, size, {0, 0, 0, 0.25f});
    list.GetComponent<UiRect>()->clipChildren = true;
    GameObject& content = engine.CreateObject(name + "Content", &list);
    auto& rect = content.AddComponent<UiRect>();
    rect.size = {size.x - 60, 0};
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    list.AddComponent<ScrollRect>().content = &content;
    return list;
}

// One tab: its button (the unselected look) and a bar under it (the selected look).
struct Tab {
    GameObject* select;
    GameObject* unSelect;
};
Tab TabButton(GameObject& panel, const std::string& name, const std::string& label, Vector2 at,
              std::function<void()> open) {
    GameObject& select = UiFactory::Panel(panel, name + "Selected", at, {260, 70}, kButtonColor);
    UiFactory::Label(select, name + "SelectedLabel", label, {0, 0}, {240, 60}, 34);
    GameObject& unSelect = UiFactory::Button(panel, name + "Btn", label, at, {260, 70}, std::move(open), kTabColor);
    return {&Hidden(select), &unSelect};
}

void BuildCart(Engine& engine, GameObject& shop, CartManager& cart) {
    GameObject& panel = UiFactory::Panel(shop, "CartPanel", {590, -20}, {560, 800}, {0.08f, 0.1f, 0.2f, 1});
    UiFactory::Label(panel, "CartTitle", "Cart", {0, 360}, {500, 60}, 44, kWhite);
    GameObject& lines = List(engine, panel, "CartLines", {0, 110}, {520, 400});
    cart.cartUiSpawnPosition = lines.Find("CartLinesContent");
    struct Row {
        const char* caption;
        const char* name;
        float y;
        Ref<Text>* field;
    } rows[] = {{"Total", "CartTotalText", -120, &cart.totalPriceText},
                {"Discount", "CartDiscountText", -165, &cart.discountPriceText},
                {"To pay", "CartToPayText", -210, &cart.priceAfterDiscountText}};
    for (const Row& row : rows) {
        UiFactory::Label(panel, std::string(row.name) + "Caption", row.caption, {-130, row.y}, {220, 44}, 32, kWhite);
        *row.field = &TextOf(UiFactory::Label(panel, row.name, "$0.00", {140, row.y}, {220, 44}, 34, kWhite));
    }
    cart.discountpanel = &Hidden(UiFactory::Label(panel, "DiscountApplied", "Discount applied!", {0, -60}, {500, 44}, 32,
                                                  {0.4f, 1, 0.4f, 1}));
    cart.discountBtn = &Hidden(UiFactory::Button(panel, "VideoDiscountBtn", "20% off: video", {-135, -270}, {250, 70},
                                                 Call<CartManager>(cart, [](CartManager& c) { c.WatchVideoDiscount(); }),
                                                 kButtonColor));
    cart.discountBtn1 = &Hidden(UiFactory::Button(panel, "EnergyDiscountBtn", "30% off: 10 energy", {135, -270},
                                                  {250, 70}, Call<CartManager>(cart, [](CartManager& c) { c.EnergyDiscount(); }),
                                                  kButtonColor));
    cart.buyBtn = UiFactory::Button(panel, "BuyBtn", "Buy", {135, -350}, {250, 80},
                                    Call<CartManager>(cart, [](CartManager& c) { c.Buyitems(); }), kButtonColor)
                      .GetComponent<Button>();
    cart.delBtn = UiFactory::Button(panel, "ClearCartBtn", "Clear", {-135, -350}, {250, 80},
                                    Call<CartManager>(cart, [](CartManager& c) {
                                        CartManager::PlayClick();
                                        c.ClearCArt();
                                    }),
                                    kButtonColor)
                      .GetComponent<Button>();
}

void BuildTimerBox(GameObject& hud, Order_Manager& orders) {
    GameObject& box = UiFactory::Panel(hud, "DeliveryTimerBox", {-640, 330}, {620, 110}, {0, 0, 0, 0.45f});
    UiFactory::Label(box, "DeliveryCaption", "Delivery", {-220, 20}, {160, 50}, 30, kWhite);
    orders.timeText = &TextOf(UiFactory::Label(box, "DeliveryTimeText", "00:00", {-220, -25}, {160, 50}, 40, kWhite));
    GameObject& energy = UiFactory::Button(box, "SpeedUpBtn", "", {10, 0}, {230, 90},
                                           Call<Order_Manager>(orders, [](Order_Manager& o) { o.SpeedUp(); }),
                                           kButtonColor);
    UiFactory::Label(energy, "SpeedUpCaption", "Skip: energy", {0, 20}, {220, 40}, 28);
    orders.speedUpText = &TextOf(UiFactory::Label(energy, "SpeedUpText", "2", {0, -20}, {220, 40}, 34));
    UiFactory::Button(box, "SpeedUpVideoBtn", "Skip: video", {200, 0}, {140, 90},
                      Call<Order_Manager>(orders, [](Order_Manager& o) { o.SpeedUpShowRewarded(); }), kButtonColor);
    orders.deliveryTimerBox = &Hidden(box);
}

}  // namespace

void SupplyBuilder::RegisterTemplates(Engine& engine) {
    engine.RegisterTemplate(kCartLineTemplate, [](GameObject& line) {
        auto& rect = line.AddComponent<UiRect>();
        rect.size = {480, 80};
        rect.anchor = {0.5f, 1};
        rect.pivot = {0.5f, 1};
        line.AddComponent<Image>().color = {0.95f, 0.95f, 0.9f, 1};
        auto& detail = line.AddComponent<supply::CartItemDeatil>();
        detail.nameText = &TextOf(UiFactory::Label(line, "CartLineName", "", {-130, 0}, {220, 70}, 28));
        detail.totalPricetext = &TextOf(UiFactory::Label(line, "CartLinePrice", "", {195, 0}, {110, 70}, 26));
        detail.countTxt = &TextOf(UiFactory::Label(line, "CartLineCount", "", {60, 0}, {50, 70}, 30));
        UiFactory::Button(line, "CartLineMinus", "-", {15, 0}, {40, 60},
                          Call<supply::CartItemDeatil>(detail, [](supply::CartItemDeatil& d) { d.Minus(); }));
        UiFactory::Button(line, "CartLinePlus", "+", {105, 0}, {40, 60},
                          Call<supply::CartItemDeatil>(detail, [](supply::CartItemDeatil& d) { d.Add(); }));
    });
}

void SupplyBuilder::Build(Engine& engine, const Scene& scene) {
    GameObject& managers = engine.CreateObject("Supply");
    auto& shop = managers.AddComponent<PurchasingShop>();
    auto& cart = managers.AddComponent<CartManager>();
    auto& orders = managers.AddComponent<Order_Manager>();
    managers.AddComponent<services::NotificationManager>();
    cart.currencyManager = scene.gm.currencyManager;
    orders.currencyManager = scene.gm.currencyManager;
    cart.allRacksDetails = scene.furniture;
    cart.cartItemDeatilPrefab = kCartLineTemplate;

    // Where deliveries appear: an area on top of the delivery table, never inside it.
    GameObject& drop = engine.CreateObject("DeleveriyPoint");
    drop.localPosition = scene.furnitureLayout.deliveryDrop.position;
    drop.localScale = scene.furnitureLayout.deliveryDrop.size;
    cart.deleveriyPoint = &drop;
    cart.firstObjectSpawnPosition = &drop;

    GameObject* window = scene.panels.Find("ShopPanel");
    GameObject* products = window ? window->Find("ProductList") : nullptr;
    if (!window || !products) {
        platform::Log::Error("SupplyBuilder: the scene has no shop window with a product list");
        return;
    }
    // The shop window widens to hold the cart beside the lists.
    window->GetComponent<UiRect>()->size = {1800, 950};
    products->localPosition = {-300, -40, 0};
    cart.ShopPAnel = window;
    shop.shopCart = window;
    shop.productsTab = products;
    shop.progressionCart = scene.panels.Find("LicensePanel");
    shop.services = scene.panels.Find("ServicesPanel");
    shop.cashTab = scene.gm.cashOfferPanel;
    shop.energy = scene.gm.energyOfferPanel;

    GameObject& furniture = List(engine, *window, "FurnitureList", {-300, -40}, {1060, 720});
    GameObject* furnitureContent = furniture.Find("FurnitureListContent");
    float y = 0;
    for (const core::ItemData& item : cart.allRacksDetails) {
        GameObject* made = engine.Instantiate(scene.gm.productCardTemplate, furnitureContent);
        auto* entry = made ? made->GetComponent<core::ProductDetailUi>() : nullptr;
        if (!entry) continue;
        entry->SetItem(&item);
        entry->SetLocks(false, false);
        made->localPosition = {0, y, 0};
        y -= scene.gm.itemHeight + scene.gm.spacing;
    }
    furnitureContent->GetComponent<UiRect>()->size.y = -y;
    shop.furnitureTab = &Hidden(furniture);

    const Tab productsTab = TabButton(*window, "ProductsTab", "Products", {-680, 390},
                                      Call<PurchasingShop>(shop, [](PurchasingShop& s) {
                                          CartManager::PlayClick();
                                          s.OpenProductsPanel();
                                      }));
    const Tab furnitureTab = TabButton(*window, "FurnitureTab", "Furniture", {-400, 390},
                                       Call<PurchasingShop>(shop, [](PurchasingShop& s) {
                                           CartManager::PlayClick();
                                           s.OpenFurniture();
                                       }));
    shop.productsSelect = productsTab.select;
    shop.productsUnSelect = productsTab.unSelect;
    shop.furnitureSelect = furnitureTab.select;
    shop.furnitureUnSelect = furnitureTab.unSelect;
    BuildCart(engine, *window, cart);
    shop.cart = window->Find("CartPanel");
    cart.NotEnoughCash = scene.gm.notENoughCash;
    BuildTimerBox(scene.hud, orders);
}

}  // namespace startup

/*
 * Puts together the ordering part of the scene: a "Supply" object holding the shop, cart, order
 * and notification components, a delivery area, the timer box on the heads-up display, and the
 * extra tabs, furniture list and cart in the shop window. The layout lives in constant tables of
 * rows; UiTable::Build turns them into objects, ties action names to handlers and stores the named
 * elements in the managers' fields. The managers are created and given their data first, because
 * the handlers point at them and the furniture list is filled from the cart's own catalogue. After
 * that the player's presses go straight to the managers.
 */
#include "startup/SupplyBuilder.h"

#include <functional>
#include <string>

#include "core/GameManager.h"
#include "core/ProductDetailUi.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/UiTable.h"
#include "presentation/LerpUIImage.h"
#include "presentation/UiStyle.h"
#include "services/NotificationManager.h"
#include "startup/SceneContext.h"
#include "supply/CartItemDeatil.h"
#include "supply/CartManager.h"
#include "supply/Order_Manager.h"
#include "supply/PurchasingShop.h"

namespace startup {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;
using supply::CartItemDeatil;
using supply::CartManager;
using supply::Order_Manager;
using supply::PurchasingShop;

namespace {

const Color kTabColor{0.55f, 0.6f, 0.75f, 1};
const Color kGreen{0.4f, 1, 0.4f, 1};

// The shop window, widened to hold the cart beside the lists and lowered to clear the top row of
// the heads-up display (cash, clock, level) and the delivery timer box: 1800 x 790 canvas units,
// its centre 115 below the screen's.
constexpr Vector2 kShopWindowSize{1800, 790};
constexpr float kShopWindowY = -115;
// A 70-high row centred at 335 covers 300 to 370, which stays inside the window's upper half of
// 395 and above the lists, whose top edge is at 280.
constexpr float kShopTopRowY = 335;  // the tabs, the title and the close button

// What the shop window gains beside its product list: the tabs, the furniture list and the cart.
const UiRow kShopAdditions[] = {
    UiRow::Panel("ProductsTabSelected", {-680, kShopTopRowY, 260, 70}, kButtonColor).Hidden(),
    UiRow::Label("ProductsTabSelectedLabel", {0, 0, 240, 60}, "Products", 34).In("ProductsTabSelected"),
    UiRow::Button("ProductsTabBtn", {-680, kShopTopRowY, 260, 70}, "Products", "products", kTabColor),
    UiRow::Panel("FurnitureTabSelected", {-400, kShopTopRowY, 260, 70}, kButtonColor).Hidden(),
    UiRow::Label("FurnitureTabSelectedLabel", {0, 0, 240, 60}, "Furniture", 34).In("FurnitureTabSelected"),
    UiRow::Button("FurnitureTabBtn", {-400, kShopTopRowY, 260, 70}, "Furniture", "furniture", kTabColor),
    UiRow::Panel("FurnitureList", {-300, -50, 1060, 660}, {0, 0, 0, 0.25f}).Hidden(),
    UiRow::Panel("CartPanel", {590, -55, 560, 650}, {0.08f, 0.1f, 0.2f, 1}),
    UiRow::Label("CartTitle", {0, 282, 500, 60}, "Cart", 44, kWhite).In("CartPanel"),
    UiRow::Panel("CartLines", {0, 100, 520, 280}, {0, 0, 0, 0.25f}).In("CartPanel"),
    UiRow::Label("DiscountApplied", {0, -60, 500, 40}, "Discount applied!", 30, kGreen).In("CartPanel").Hidden(),
    UiRow::Label("CartTotalTextCaption", {-130, -100, 220, 40}, "Total", 30, kWhite).In("CartPanel"),
    UiRow::Label("CartTotalText", {140, -100, 220, 40}, "$0.00", 32, kWhite).In("CartPanel"),
    UiRow::Label("CartDiscountTextCaption", {-130, -138, 220, 40}, "Discount", 30, kWhite).In("CartPanel"),
    UiRow::Label("CartDiscountText", {140, -138, 220, 40}, "$0.00", 32, kWhite).In("CartPanel"),
    UiRow::Label("CartToPayTextCaption", {-130, -176, 220, 40}, "To pay", 30, kWhite).In("CartPanel"),
    UiRow::Label("CartToPayText", {140, -176, 220, 40}, "$0.00", 32, kWhite).In("CartPanel"),
    UiRow::Button("VideoDiscountBtn", {-135, -232, 250, 58}, "20% off: video", "videoDiscount", kButtonColor)
        .In("CartPanel")
        .Hidden(),
    UiRow::Button("EnergyDiscountBtn", {135, -232, 250, 58}, "30% off: 10 energy", "energyDiscount", kButtonColor)
        .In("CartPanel")
        .Hidden(),
    UiRow::Button("ClearCartBtn", {-135, -292, 250, 56}, "Clear", "clear", kButtonColor).In("CartPanel"),
    UiRow::Button("BuyBtn", {135, -292, 250, 56}, "Buy", "buy", kButtonColor).In("CartPanel"),
};

// The delivery timer box under the cash and energy: the countdown and the two ways to skip it.
const UiRow kTimerBox[] = {
    UiRow::Panel("DeliveryTimerBox", {-640, 345, 620, 110}, {0, 0, 0, 0.45f}).Hidden(),
    UiRow::Label("DeliveryCaption", {-220, 20, 160, 50}, "Delivery", 30, kWhite).In("DeliveryTimerBox"),
    UiRow::Label("DeliveryTimeText", {-220, -25, 160, 50}, "00:00", 40, kWhite).In("DeliveryTimerBox"),
    UiRow::Button("SpeedUpBtn", {10, 0, 230, 90}, "", "skipEnergy", kButtonColor).In("DeliveryTimerBox"),
    UiRow::Label("SpeedUpCaption", {0, 20, 220, 40}, "Skip: energy", 28).In("SpeedUpBtn"),
    UiRow::Label("SpeedUpText", {0, -20, 220, 40}, "2", 34).In("SpeedUpBtn"),
    UiRow::Button("SpeedUpVideoBtn", {200, 0, 140, 90}, "Skip: video", "skipVideo", kButtonColor)
        .In("DeliveryTimerBox"),
};

// One cart line: picture, name, box count with its buttons, price.
const UiRow kCartLine[] = {
    UiRow::Panel("CartLineImage", {-205, 0, 60, 60}, kWhite).NoRaycast(),
    UiRow::Label("CartLineName", {-100, 0, 160, 70}, "", 26),
    UiRow::Button("CartLineMinus", {15, 0, 40, 60}, "-", "minus"),
    UiRow::Label("CartLineCount", {60, 0, 50, 70}, "", 30),
    UiRow::Button("CartLinePlus", {105, 0, 40, 60}, "+", "plus"),
    UiRow::Label("CartLinePrice", {195, 0, 110, 70}, "", 26),
};

// A scrolling list's content, hung from the top of the list.
GameObject& ScrollContent(Engine& engine, GameObject& list, float width) {
    // The content grows taller than the list, so whatever lies outside the list's rectangle has to
    // be cut off.
    list.GetComponent<UiRect>()->clipChildren = true;
    GameObject& content = engine.CreateObject(list.name + "Content", &list);
    auto& rect = content.AddComponent<UiRect>();
    // The height starts at zero and belongs to whoever fills the content: FillFurnitureList sets
    // it once, and CartManager::ArrangeLines sets it again whenever the cart's total is updated.
    rect.size = {width, 0};
    // With anchor and pivot both at the top centre, added height extends downwards and the first
    // child can stay at y = 0.
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    list.AddComponent<ScrollRect>().content = &content;
    return content;
}

// Makes one cart line from a bare object. It is registered under kCartLineTemplate, and
// CartManager::AddToCart gives up on a line unless the object carries a CartItemDeatil, so that
// component must stay on the root.
void BuildCartLine(GameObject& line) {
    auto& rect = line.AddComponent<UiRect>();
    rect.size = {480, 80};
    // Hung from the top like the content it goes into, so the offsets 0, -step, -2 x step set by
    // ArrangeLines run down the list.
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    line.AddComponent<Image>().color = {0.95f, 0.95f, 0.9f, 1};
    auto& detail = line.AddComponent<CartItemDeatil>();
    // Buttons are bound by action name ("minus") and fields by element name ("CartLineCount").
    // Both have to match the strings in kCartLine, so rename them in both places.
    UiTable::Build(line, kCartLine,
                   {{"minus", UiHandler(detail, &CartItemDeatil::Minus)},
                    {"plus", UiHandler(detail, &CartItemDeatil::Add)}},
                   {{"CartLineImage", &detail.productImage},
                    {"CartLineName", &detail.nameText},
                    {"CartLineCount", &detail.countTxt},
                    {"CartLinePrice", &detail.totalPricetext}});
}

// One entry per piece of furniture, laid out like the product list.
void FillFurnitureList(SceneContext& scene, CartManager& cart, GameObject& content) {
    // The game pointer is used without a test, because Build returns before reaching this point
    // when there is no game manager.
    const core::GameManager& gm = *scene.game;
    float y = 0;
    // Taken by reference, since each card is handed the address of the cart's own element. The
    // catalogue in the cart must therefore be in its final place before this runs, and stay there
    // while cards use it.
    for (const core::ItemData& item : cart.allRacksDetails) {
        GameObject* made = scene.engine.Instantiate(gm.productCardTemplate, &content);
        auto* entry = made ? made->GetComponent<core::ProductDetailUi>() : nullptr;
        // Skipping before y moves means an entry that could not be made leaves no gap in the list.
        if (!entry) continue;
        entry->SetItem(&item);
        entry->SetLocks(false, false);
        made->localPosition = {0, y, 0};
        y -= gm.itemHeight + gm.spacing;
    }
    // y has gone down one step per card, so its negative is the full height. With a height of 200
    // and a spacing of 20, three cards sit at 0, -220 and -440 and the content becomes 660 high.
    content.GetComponent<UiRect>()->size.y = -y;
}

}  // namespace

// Works in two stages. Without the game manager or one of the two canvases nothing but the
// template is set up; without the shop window the managers, the delivery area and the timer box
// still exist, and only the cart's display is left out.
void SupplyBuilder::Build(SceneContext& scene) {
    scene.engine.RegisterTemplate(kCartLineTemplate, BuildCartLine);
    // All three are looked up before the test, so one that is absent does not keep the others from
    // being asked for.
    core::GameManager* gm = scene.Need(scene.game, "game manager", "Supply");
    GameObject* hud = scene.Need(scene.canvases.hud, "heads-up display", "Supply");
    GameObject* panels = scene.Need(scene.canvases.panels, "panel canvas", "Supply");
    if (!gm || !hud || !panels) return;
    GameObject& managers = scene.engine.CreateObject("Supply");
    auto& shop = managers.AddComponent<PurchasingShop>();
    scene.shop = &shop;
    auto& cart = managers.AddComponent<CartManager>();
    auto& orders = managers.AddComponent<Order_Manager>();
    managers.AddComponent<services::NotificationManager>();
    // Cart and orders share one currency manager, so purchases and skips draw on the same balance.
    cart.currencyManager = scene.currency;
    orders.currencyManager = scene.currency;
    // Must come before FillFurnitureList below, which makes its cards from this list.
    // CartManager::SpawnItem later searches the same list by name when furniture is delivered.
    cart.allRacksDetails = scene.content.catalogue.furniture;
    cart.cartItemDeatilPrefab = kCartLineTemplate;
    cart.NotEnoughCash = gm->notENoughCash;

    // Where deliveries appear: an area on top of the delivery table, never inside it.
    GameObject& drop = scene.engine.CreateObject("DeleveriyPoint");
    // The object's position and scale stand for the centre and the size of the delivery area.
    // CartManager::StartUp reads them a moment after the start, so the scale is a measurement
    // here, not a way to enlarge something visible.
    drop.localPosition = scene.furniture.deliveryDrop.position;
    drop.localScale = scene.furniture.deliveryDrop.size;
    cart.deleveriyPoint = &drop;
    // The same object serves twice: ordinary deliveries are spread over its area, while the
    // tutorial's boxes appear exactly at its centre.
    cart.firstObjectSpawnPosition = &drop;

    // Built before the shop window is looked for, so the countdown is there even in a scene that
    // has no such window.
    UiPanel timer = UiTable::Build(*hud, kTimerBox,
                                   {{"skipEnergy", presentation::Click(orders, &Order_Manager::SpeedUp)},
                                    {"skipVideo", presentation::Click(orders, &Order_Manager::SpeedUpShowRewarded)}},
                                   {{"DeliveryTimerBox", &orders.deliveryTimerBox},
                                    {"DeliveryTimeText", &orders.timeText},
                                    {"SpeedUpText", &orders.speedUpText}});

    GameObject* window = panels->Find("ShopPanel");
    GameObject* products = window ? window->Find("ProductList") : nullptr;
    if (!window || !products) {
        Log::Warning("Supply: the scene has no shop window with a product list; the shop has no cart");
        return;
    }
    window->GetComponent<UiRect>()->size = kShopWindowSize;
    window->localPosition = {0, kShopWindowY, 0};
    // Same place and size as the FurnitureList row, so the two lists can take turns in one spot.
    // They cover x from -830 to 230, and the cart panel takes 310 to 870 of a window that ends at
    // 900.
    products->localPosition = {-300, -50, 0};
    products->GetComponent<UiRect>()->size = {1060, 660};
    // The title and the close button were placed for the narrow window: they go to the top row.
    if (GameObject* title = window->Find("ShopPanelTitle")) title->localPosition = {0, kShopTopRowY, 0};
    // Measured from the right edge so that it follows the window's width: 1800 / 2 - 105 puts the
    // button's centre at 795.
    if (GameObject* close = window->Find("CloseShop"))
        close->localPosition = {kShopWindowSize.x / 2 - 105, kShopTopRowY, 0};
    // The tab pressed last stands out, enlarged, and the one before shrinks back.
    auto& tabs = window->AddComponent<presentation::LerpUIImage>();
    // Wraps a tab's action so that its highlighted panel is enlarged afterwards. Window and lerp
    // are held as Refs because the handler may be called after either is gone, and both are tested
    // then. The tab name is kept as a bare pointer, so pass a string literal.
    auto enlarging = [window = Ref<GameObject>(window), lerp = Ref<presentation::LerpUIImage>(&tabs)](
                         const char* tab, std::function<void()> open) -> std::function<void()> {
        return [window, lerp, tab, open = std::move(open)] {
            // The tab is opened first, and its panel is looked up and enlarged only after that;
            // the highlighted panels are built hidden.
            open();
            GameObject* shown = window ? window->Find(tab) : nullptr;
            if (lerp && shown) lerp->StartLerpScale(*shown);
        };
    };
    // Each tab is a pair lying in one spot, a hidden "Selected" panel and a button, and the shop
    // receives both. "buy" goes through a lambda because Buyitems returns a bool that a button has
    // no use for.
    UiPanel built = UiTable::Build(
        *window, kShopAdditions,
        {{"products", enlarging("ProductsTabSelected", presentation::Click(shop, &PurchasingShop::OpenProductsPanel))},
         {"furniture", enlarging("FurnitureTabSelected", presentation::Click(shop, &PurchasingShop::OpenFurniture))},
         {"videoDiscount", presentation::Click(cart, &CartManager::WatchVideoDiscount)},
         {"energyDiscount", presentation::Click(cart, &CartManager::EnergyDiscount)},
         {"clear", presentation::Click(cart, &CartManager::ClearCArt)},
         {"buy", UiHandler(cart, [](CartManager& c) { c.Buyitems(); })}},
        {{"ProductsTabSelected", &shop.productsSelect},
         {"ProductsTabBtn", &shop.productsUnSelect},
         {"FurnitureTabSelected", &shop.furnitureSelect},
         {"FurnitureTabBtn", &shop.furnitureUnSelect},
         {"FurnitureList", &shop.furnitureTab},
         {"CartPanel", &shop.cart},
         {"CartTotalText", &cart.totalPriceText},
         {"CartDiscountText", &cart.discountPriceText},
         {"CartToPayText", &cart.priceAfterDiscountText},
         {"DiscountApplied", &cart.discountpanel},
         {"VideoDiscountBtn", &cart.discountBtn},
         {"EnergyDiscountBtn", &cart.discountBtn1},
         {"ClearCartBtn", &cart.delBtn},
         {"BuyBtn", &cart.buyBtn}});
    // New cart lines become children of this content. If the element is absent the field stays
    // unset, and ArrangeLines then leaves out the resizing.
    if (GameObject* lines = built.Element("CartLines")) cart.cartUiSpawnPosition = &ScrollContent(scene.engine, *lines, 460);
    if (GameObject* list = built.Element("FurnitureList"))
        FillFurnitureList(scene, cart, ScrollContent(scene.engine, *list, 1000));
    // The cart gets the whole window, not just its own panel, because Buyitems closes the shop
    // once a purchase has gone through.
    cart.ShopPAnel = window;
    shop.shopCart = window;
    shop.productsTab = products;
    shop.progressionCart = panels->Find("LicensePanel");
    shop.services = panels->Find("ServicesPanel");
    shop.cashTab = gm->cashOfferPanel;
    shop.energy = gm->energyOfferPanel;
    (void)timer;
}

}  // namespace startup

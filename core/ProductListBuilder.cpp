/*
 * Registers the template for one product card and builds the shop window with an empty scrolling
 * list for such cards. Build creates no cards itself; it leaves the list's content object in the
 * game manager, where cards can be hung later. Elements are tied to handlers and fields by name,
 * so the strings in the row tables and in the Build calls must agree.
 */
#include "core/ProductListBuilder.h"

#include "core/GameManager.h"
#include "core/ProductDetailUi.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/PictureLibrary.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

constexpr Vector2 kSize{1200, 950};

// The braces hold x, y, width and height. The hand starts hidden, and the game manager gets a
// reference to it so that it can be shown later.
const UiRow kShopPanel[] = {
    UiRow::Panel("ProductList", {0, -20, 1060, 720}, {0, 0, 0, 0.25f}),
    UiRow::Panel("HandAnimOnproduct", {-560, 300, 80, 80}, kWhite)
        .WithSprite(PictureLibrary::SpriteName("hand"))
        .Hidden(),
    presentation::UiStyle::CloseButton("CloseShop", kSize),
};

// One product (or piece of furniture): its picture, name, unit price, units per box and shelf
// kind, the amount selector, the price of the boxes chosen, the add button, and the three locks
// over it (off until the list finds the product locked).
const UiRow kProductCard[] = {
    UiRow::Panel("ProductImage", {-450, 0, 80, 80}, kWhite),
    UiRow::Label("ProductName", {-280, 0, 260, 90}, "", 32),
    UiRow::Label("UnitPrice", {-95, 15, 120, 50}, "", 28),
    UiRow::Label("MaxItemsInBox", {-95, -25, 120, 40}, "", 24),
    UiRow::Label("RackLabel", {20, 0, 110, 90}, "", 26),
    UiRow::Button("AmountMinusBtn", {110, 0, 50, 70}, "-", "minus"),
    UiRow::Label("AmountText", {160, 0, 50, 70}, "1", 32),
    UiRow::Button("AmountPlusBtn", {210, 0, 50, 70}, "+", "plus"),
    UiRow::Label("LinePrice", {310, 0, 130, 90}, "", 28),
    UiRow::Button("AddToCartBtn", {435, 0, 110, 80}, "Add", "add"),
    UiRow::Panel("LockItem", {0, 0, 1000, 100}, {0.1f, 0.1f, 0.1f, 0.75f}).Hidden(),
    UiRow::Label("LockItemText", {0, 0, 600, 90}, "Licence needed", 36, kWhite).In("LockItem"),
    UiRow::Panel("LockRack", {0, 0, 1000, 100}, {0.4f, 0.1f, 0.1f, 0.7f}).Hidden(),
    UiRow::Label("LockRackText", {0, 0, 700, 90}, "No shelf for it in the store", 34, kWhite).In("LockRack"),
    UiRow::Panel("LockCandy", {0, 0, 1000, 100}, {0.4f, 0.2f, 0.4f, 0.7f}).Hidden(),
    UiRow::Label("LockCandyText", {0, 0, 800, 90}, "Unlock the cotton candy station first", 34, kWhite)
        .In("LockCandy"),
};

// Runs for a new card object and gives it its frame, background and ProductDetailUi. The texts
// stay blank until SetItem fills them.
void BuildCard(GameObject& card) {
    auto& rect = card.AddComponent<UiRect>();
    rect.size = {1000, 100};
    // Anchor and pivot both sit at the top centre, so a card's position is measured down from the
    // top edge of the content.
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    card.AddComponent<Image>().color = {0.95f, 0.95f, 0.9f, 1};
    auto& entry = card.AddComponent<ProductDetailUi>();
    // The first list maps a row's action key to a method of this card, the second maps a row's
    // name to the field that receives it. Renaming a row without its binding would leave the field
    // unset, and ProductDetailUi skips unset fields in silence.
    UiTable::Build(card, kProductCard,
                   {{"minus", presentation::Click(entry, &ProductDetailUi::Minus)},
                    {"plus", presentation::Click(entry, &ProductDetailUi::Add)},
                    {"add", presentation::Click(entry, &ProductDetailUi::AddToCart)}},
                   {{"ProductImage", &entry.productImage},
                    {"ProductName", &entry.nameText},
                    {"UnitPrice", &entry.unitPriceTxt},
                    {"MaxItemsInBox", &entry.maxItemsInBox},
                    {"RackLabel", &entry.displayText},
                    {"AmountText", &entry.countTxt},
                    {"LinePrice", &entry.totalPricetext},
                    {"AddToCartBtn", &entry.btn},
                    {"LockItem", &entry.lockItem},
                    {"LockRack", &entry.lockItemrackNotAvailable},
                    {"LockCandy", &entry.lockcotoncandyNotAvailable}});
}

}  // namespace

void ProductListBuilder::Build(startup::SceneContext& scene) {
    // One entry of the product list, hung from the top of the list's content.
    scene.engine.RegisterTemplate("ProductCard", BuildCard);
    // The template is registered before this check, so it exists even when the window cannot be
    // built. Without a game manager no window is requested, since its fields are needed for the
    // bindings below.
    GameManager* gm = scene.Need(scene.game, "game manager", "ProductList");
    GameObject* window = gm ? scene.Window("ShopPanel", "Products", kSize) : nullptr;
    if (!window) return;
    GameObject& panel = *window;
    UiPanel built = UiTable::Build(panel, kShopPanel, {presentation::UiStyle::CloseAction(panel)},
                                   {{"HandAnimOnproduct", &gm->handAnimOnproduct}});
    GameObject* list = built.Element("ProductList");
    if (!list) return;
    // Keeps cards that are scrolled past the panel's edge from being drawn outside it.
    list->GetComponent<UiRect>()->clipChildren = true;
    GameObject& content = scene.engine.CreateObject("ProductListContent", list);
    auto& rect = content.AddComponent<UiRect>();
    // Starts with no height because it holds no cards yet; the top pivot makes it grow downwards.
    rect.size = {1000, 0};
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    list->AddComponent<ScrollRect>().content = &content;
    // Both fields refer to the same object, so cards added through either land in the one
    // scrolling list.
    gm->content = &content;
    gm->productUISpawnPointinPanel = &content;
}

}  // namespace core

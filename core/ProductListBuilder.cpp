#include "core/ProductListBuilder.h"

#include "core/GameManager.h"
#include "core/ProductDetailUi.h"
#include "platform/Button.h"
#include "platform/Image.h"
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

const UiRow kShopPanel[] = {
    UiRow::Panel("ProductList", {0, -20, 1060, 720}, {0, 0, 0, 0.25f}),
    UiRow::Panel("HandAnimOnproduct", {-560, 300, 80, 80}, kWhite).WithSprite("hand").Hidden(),
    presentation::UiStyle::CloseButton("CloseShop", kSize),
};

// One product: its name, unit price and shelf kind, the add button, and the two locks over it
// (off until the list finds the product locked).
const UiRow kProductCard[] = {
    UiRow::Label("ProductName", {-270, 0, 420, 90}, "", 36),
    UiRow::Label("UnitPrice", {80, 0, 200, 90}, "", 34),
    UiRow::Label("RackLabel", {260, 0, 160, 90}, "", 30),
    UiRow::Button("AddToCartBtn", {420, 0, 140, 80}, "Add", ""),
    UiRow::Panel("LockItem", {0, 0, 1000, 100}, {0.1f, 0.1f, 0.1f, 0.75f}).Hidden(),
    UiRow::Label("LockItemText", {0, 0, 600, 90}, "Licence needed", 36, kWhite).In("LockItem"),
    UiRow::Panel("LockRack", {0, 0, 1000, 100}, {0.4f, 0.1f, 0.1f, 0.7f}).Hidden(),
    UiRow::Label("LockRackText", {0, 0, 700, 90}, "No shelf for it in the store", 34, kWhite).In("LockRack"),
};

void BuildCard(GameObject& card) {
    auto& rect = card.AddComponent<UiRect>();
    rect.size = {1000, 100};
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    card.AddComponent<Image>().color = {0.95f, 0.95f, 0.9f, 1};
    auto& entry = card.AddComponent<ProductDetailUi>();
    UiTable::Build(card, kProductCard, {},
                   {{"ProductName", &entry.nameText},
                    {"UnitPrice", &entry.unitPriceTxt},
                    {"RackLabel", &entry.displayText},
                    {"AddToCartBtn", &entry.btn},
                    {"LockItem", &entry.lockItem},
                    {"LockRack", &entry.lockItemrackNotAvailable}});
}

}  // namespace

void ProductListBuilder::Build(startup::SceneContext& scene) {
    // One entry of the product list, hung from the top of the list's content.
    scene.engine.RegisterTemplate("ProductCard", BuildCard);
    GameManager* gm = scene.Need(scene.game, "game manager", "ProductList");
    GameObject* window = gm ? scene.Window("ShopPanel", "Products", kSize) : nullptr;
    if (!window) return;
    GameObject& panel = *window;
    UiPanel built = UiTable::Build(panel, kShopPanel, {presentation::UiStyle::CloseAction(panel)},
                                   {{"HandAnimOnproduct", &gm->handAnimOnproduct}});
    GameObject* list = built.Element("ProductList");
    if (!list) return;
    list->GetComponent<UiRect>()->clipChildren = true;
    GameObject& content = scene.engine.CreateObject("ProductListContent", list);
    auto& rect = content.AddComponent<UiRect>();
    rect.size = {1000, 0};
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    list->AddComponent<ScrollRect>().content = &content;
    gm->content = &content;
    gm->productUISpawnPointinPanel = &content;
}

}  // namespace core

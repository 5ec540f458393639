/*
 * Puts the cotton candy cart into the store and then wires the interface to it. Build creates
 * nothing when the layout has no cart or when the store or catalogue is missing. Otherwise
 * BuildCart makes the body, crate, serving points and station first, and the camera pose, bottle
 * window, notices and controls follow. The station has to exist before the interface, because the
 * interface tables are given the addresses of fields in it and in LevelManager to bind elements
 * to. The catalogue is shared by pointer, so its items must stay in place while the cart lives.
 */
#include "customers/CottonCandyBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "core/ProductDetailUi.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMeshSource.h"
#include "platform/Outline.h"
#include "platform/Prefs.h"
#include "platform/UiRect.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ShelfRowBuilder.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/SceneContext.h"

namespace customers {

using namespace platform;
using presentation::kButtonColor;
using presentation::kPanelColor;
using presentation::kWhite;
using shopfloor::LevelManager;
using shopfloor::StoreBuilder;

namespace {

// Width, height and depth. The body, collider, crate, bottle, serving points and stand point are
// all placed from these numbers, so a new size moves them together.
constexpr Vector3 kCartSize{1.4f, 1.0f, 0.7f};

// The price comes from the constant that UnlockCottonCandyCart charges, so text and charge cannot
// differ. This string is built at startup and kPanels copies it, so it must stay defined above
// that table.
const std::string kUnlockText =
    "Unlock the cotton candy cart for " + std::to_string(CottonCandyManager::kUnlockEnergy) + " energy?";

// Controls start hidden. LevelManager gets references to them in Build and decides when they show.
UiRow Control(const char* name, const char* label, float x, float y, const char* action) {
    return UiRow::Button(name, {x, y, 250, 100}, label, action, kButtonColor).Hidden();
}

// The cart view's controls share the places of the aim's own buttons.
const UiRow kControls[] = {
    Control("CottonCandyBtn", "Cotton candy", 760, -120, "cart"),
    Control("LeaveCottonCandyBtn", "Leave cart", 760, -400, "leaveCart"),
    // Held, not tapped: the machine spins while a finger rests on it.
    Control("MakeCottonCandyBtn", "Hold to make", 500, -300, ""),
    UiRow::Label("MakeCottonCandyInfo", presentation::kTargetHint.box, "Hold to spin a candy", 36, kWhite)
        .Backed(presentation::kPanelColor)
        .NoRaycast()
        .InPlace(presentation::kTargetHint.place)
        .Hidden(),
};

// Children name their parent row through In, and Build binds the three panels by the same names,
// so a rename has to be made in each place. The notices take no raycasts, so they do not catch a
// finger meant for what lies beneath.
const UiRow kPanels[] = {
    UiRow::Panel("CottonCandyUnlockPanel", {0, 0, 900, 380}, kPanelColor).Hidden(),
    UiRow::Label("CottonCandyUnlockText", {0, 80, 820, 140}, kUnlockText, 38, kWhite).In("CottonCandyUnlockPanel"),
    UiRow::Button("UnlockCottonCandyBtn", {-170, -110, 360, 100}, "Unlock", "unlock", kButtonColor)
        .In("CottonCandyUnlockPanel"),
    UiRow::Button("CloseCottonCandyUnlock", {210, -110, 260, 100}, "Close", "closeUnlock", kButtonColor)
        .In("CottonCandyUnlockPanel"),
    UiRow::Panel("NoBottlesNotice", presentation::kNoticeHint.box, kPanelColor)
        .NoRaycast()
        .InPlace(presentation::kNoticeHint.place)
        .Hidden(),
    UiRow::Label("NoBottlesText", {0, 0, 880, 80}, "No bottles on the cart: order flavours in the shop", 38, kWhite)
        .In("NoBottlesNotice")
        .NoRaycast(),
    UiRow::Panel("NoSpaceNotice", {0, 270, 1000, 90}, kPanelColor).NoRaycast().Hidden(),
    UiRow::Label("NoSpaceText", {0, 0, 980, 80}, "Every serving point holds a candy already", 38, kWhite)
        .In("NoSpaceNotice")
        .NoRaycast(),
};

constexpr Vector2 kBottleShopSize{1200, 800};
// Vertical distance between two cards, and also each card's share of the content height.
constexpr float kCardStep = 110;

const UiRow kBottleShopButton[] = {
    UiRow::Button("CottonCandyTabBtn", {-420, 420, 300, 80}, "Cotton candy", "openBottles", kButtonColor),
};

// The flavour bottles to order, one product card each: they go into the shop's cart like any
// good and arrive in boxes. The cards' cotton candy lock covers them while the cart is locked.
void BuildBottleShop(startup::SceneContext& scene, std::vector<core::ItemData>& catalogue) {
    GameObject* window = scene.Window("CottonCandyShop", "Cotton candy bottles", kBottleShopSize);
    if (!window) return;
    window->SetActive(false);
    GameObject& content = scene.engine.CreateObject("CottonCandyShopContent", window);
    auto& rect = content.AddComponent<UiRect>();
    rect.size = {1000, 0};
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    content.localPosition = {0, 300, 0};
    // Read from the stored flag, under the same key the station reads in Start and writes on
    // unlocking.
    const bool unlocked = Prefs::Current().GetInt(CottonCandyManager::kUnlockedKey) == 1;
    int cards = 0;
    for (const core::ItemData& item : catalogue) {
        if (!item.iscartItem) continue;
        GameObject* made = scene.engine.Instantiate("ProductCard", &content);
        auto* card = made ? made->GetComponent<core::ProductDetailUi>() : nullptr;
        // Without a usable card the half-built window stays hidden, and the shop gets no button
        // that could open it.
        if (!card) {
            Log::Error("CottonCandy: the product card template makes no card for the bottles");
            if (made) scene.engine.Destroy(made);
            return;
        }
        card->SetItem(&item);
        card->SetLocks(false, false);
        card->checkisUnlockCandy(unlocked);
        // Cards hang down from the top edge: the first at 0, the second at -110, the third at
        // -220. The counter rises only for cart items, so skipped goods leave no gap.
        made->localPosition = {0, -kCardStep * static_cast<float>(cards++), 0};
    }
    // Known only after the loop; three flavours give a height of 330.
    rect.size.y = kCardStep * static_cast<float>(cards);
    const UiRow close[] = {presentation::UiStyle::CloseButton("CloseCottonCandyShop", kBottleShopSize)};
    UiTable::Build(*window, close, {presentation::UiStyle::CloseAction(*window)});
    if (GameObject* shop = scene.Find(scene.canvases.panels, "ShopPanel", "CottonCandy")) {
        // The action keeps a Ref and tests it on each press, so a press after the window is gone
        // does nothing.
        const Ref<GameObject> bottles(window);
        UiTable::Build(*shop, kBottleShopButton, {{"openBottles", presentation::SoundManager::WithClick([bottles] {
                                                       if (bottles) bottles->SetActive(true);
                                                   })}});
    }
}

// 4 x 3 x 1 gives 12 slots, the number kCrateSlots states. Nothing ties the two together, so
// change both.
std::vector<Vector3> CrateSlots() {
    return shopfloor::ShelfRowBuilder::BlockSlots(4, 3, 1, {0.1f, 0, 0.1f});
}

void BuildServingPoints(Engine& engine, GameObject& cart, int count, const std::vector<core::ItemData>& catalogue,
                        CottonCandyManager& station) {
    const float step = 0.22f;
    for (int i = 0; i < count; ++i) {
        GameObject& point = engine.CreateObject("CandyPoint" + std::to_string(i), &cart);
        // Points run from left to right near the front edge: x is -0.55, -0.33, -0.11 and so on,
        // at height 1.12. Six points end at 0.55; a seventh would stand at 0.77, past the cart's
        // edge at 0.7.
        point.localPosition = {-kCartSize.x / 2 + 0.15f + step * static_cast<float>(i), kCartSize.y + 0.12f,
                               -kCartSize.z / 2 + 0.12f};
        // One candy per flavour, named after it; the one made here shows.
        for (const core::ItemData& item : catalogue) {
            if (!item.iscartItem) continue;
            // The station's ShowCandy looks the model up by this exact text, so both sides must
            // name it through ItemsNameText.
            GameObject& candy = engine.CreateObject(std::string(core::ItemsNameText(item.itemName)), &point);
            candy.localScale = {0.16f, 0.2f, 0.16f};
            candy.AddComponent<MeshRenderer>(PrimitiveType::Sphere,
                                             Material::Create("candy_" + candy.name, item.color));
            candy.SetActive(false);
        }
        // The index in this list identifies a point in bookings and in the saved machine state, so
        // reordering the points moves stored candies to other places.
        station.cottoncandyPlacementPoints.push_back({&point});
    }
}

}  // namespace

// The station keeps a pointer to the catalogue and its serving points hold pointers to single
// items, so the vector must outlive the cart and must not reallocate.
CottonCandyManager& CottonCandyBuilder::BuildCart(Engine& engine, GameObject& parent,
                                                  const startup::StoreCottonCandyCart& cart,
                                                  std::vector<core::ItemData>& catalogue, GameObject* priceCanvas) {
    GameObject& root = engine.CreateObject("CottonCandyCart", &parent);
    root.localPosition = cart.position;
    root.localRotation = Quaternion::Euler(0, cart.yaw, 0);
    root.tag = LevelManager::kTagCottonCandy;
    // Like a fixture's body: the aim sees the crate on it, the player walks round it.
    root.layer = StoreBuilder::kRackLayer;
    root.AddComponent<BoxCollider>(Vector3{0, kCartSize.y / 2, 0}, kCartSize);
    // Same box as the collider, centred half the height up so that it rests on the floor.
    root.AddComponent<NavMeshSource>(NavMeshSourceKind::Obstacle, kCartSize, Vector3{0, kCartSize.y / 2, 0});
    root.AddComponent<Outline>().SetEnabled(false);
    StoreBuilder::Cube(engine, root, "CartBody", {0, kCartSize.y / 2, 0}, kCartSize,
                       Material::Create("CottonCandyCart", {0.9f, 0.5f, 0.6f}));
    // Stands 0.6 in front of the body, at z = -0.95. The crate uses it as its path target, and the
    // station derives each customer's place from it.
    GameObject& standPoint = engine.CreateObject("PathTarget", &root);
    standPoint.localPosition = {0, 0, -kCartSize.z / 2 - 0.6f};

    shopfloor::ShelfRowSettings row;
    row.name = "CottonCandyCrate";
    row.rackType = core::ItemRacktype::Cart;
    row.cart = true;
    // Sits on the cart's top, in the right half at x = 0.35, leaving the left half to the
    // machine's bottle.
    row.localPosition = {kCartSize.x / 4, kCartSize.y, kCartSize.z / 8};
    row.size = {0.5f, 0.25f, 0.4f};
    row.layer = StoreBuilder::kShelfLayer;
    row.layouts.push_back({core::GridType::Grid1, CrateSlots()});
    row.labelPosition = {0, 0.03f, -0.22f};
    row.panelCanvas = priceCanvas;
    row.pathtarget = &standPoint;
    shopfloor::ShelfDetails& crate = shopfloor::ShelfRowBuilder::Build(root, row);

    // The station's Start restores the saved candies into the serving points by way of the
    // catalogue, so both must be filled in before Start runs.
    auto& station = root.AddComponent<CottonCandyManager>();
    station.shelfDetailsCart = &crate;
    station.catalogue = &catalogue;
    station.standPoint = &standPoint;
    BuildServingPoints(engine, root, cart.servingPoints, catalogue, station);
    // The bottle is 0.3 high and its centre is 0.15 above the top, so it stands on the cart. It
    // shows only while the machine is loaded.
    GameObject& bottle = StoreBuilder::Cube(engine, root, "MachineBottle", {-kCartSize.x / 4, kCartSize.y + 0.15f, 0.1f},
                                            {0.1f, 0.3f, 0.1f}, Material::Create("MachineBottle", {0.9f, 0.9f, 1}));
    bottle.SetActive(false);
    station.botle = &bottle;
    return station;
}

void CottonCandyBuilder::Build(startup::SceneContext& scene) {
    constexpr const char* kWho = "CottonCandy";
    if (!scene.layout.cottonCandyCart) return;  // a store without a cart
    core::GameManager* game = scene.Need(scene.game, "game manager", kWho);
    GameObject* store = scene.store.root;
    // Checked before the first object is made, so a failure leaves no partial cart behind.
    if (!game || !store) {
        Log::Error("CottonCandy: the cart needs the store and the game manager's catalogue");
        return;
    }
    const startup::StoreCottonCandyCart& cart = *scene.layout.cottonCandyCart;
    CottonCandyManager& station = BuildCart(scene.engine, *store, cart, game->itemData, scene.canvases.prices.Get());
    GameObject& root = station.gameObject();

    GameObject& view = scene.engine.CreateObject("CottonCandyCamera", store);
    // The offset is turned with the cart, so the view stays on the customer's side, 1.7 up and 1.2
    // back, whatever the yaw.
    view.SetPosition(root.Position() + root.Rotation() * Vector3{0, 1.7f, -1.2f});
    view.SetRotation(Quaternion::Euler(35, cart.yaw, 0));

    BuildBottleShop(scene, game->itemData);
    // The panel actions can outlive the station, so they hold a Ref and test it before use.
    const Ref<CottonCandyManager> ref(&station);
    if (GameObject* panels = scene.Need(scene.canvases.panels, "windows canvas", kWho)) {
        const UiActions actions = {
            {"unlock", presentation::SoundManager::WithClick([ref] {
                 if (ref) ref->UnlockCottonCandyCart();
             })},
            {"closeUnlock", presentation::SoundManager::WithClick([ref] {
                 if (ref && ref->unlockCottonCandyPanel) ref->unlockCottonCandyPanel->SetActive(false);
             })},
        };
        UiTable::Build(*panels, kPanels, actions,
                       {{"CottonCandyUnlockPanel", &station.unlockCottonCandyPanel},
                        {"NoBottlesNotice", &station.noBotlles},
                        {"NoSpaceNotice", &station.NoSapceAvailble}});
    }
    LevelManager* lm = scene.Need(scene.interaction, "interaction controller", kWho);
    GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", kWho);
    // The cart and its panels are already in place here; only the camera link, the outline and the
    // view's controls are left out.
    if (!lm || !hud) return;
    lm->cottonCandyCameraPosition = &view;
    lm->cottonCandyOutline = root.GetComponent<Outline>();
    using presentation::Click;
    UiPanel built = UiTable::Build(*hud, kControls,
                                   {{"cart", Click(*lm, &LevelManager::IntreactWithCottonCandy)},
                                    {"leaveCart", Click(*lm, &LevelManager::ReturntWithCottonCandy)}},
                                   {{"CottonCandyBtn", &lm->interactcottoncandybtn},
                                    {"LeaveCottonCandyBtn", &lm->returnCottonCandyBtn},
                                    {"MakeCottonCandyBtn", &lm->makeCottonCandyBtn},
                                    {"MakeCottonCandyInfo", &lm->makeCottonCandyInfo}});
    // This button has no action of its own. The station polls it every frame, because spinning
    // depends on how long it is held.
    if (GameObject* make = built.Element("MakeCottonCandyBtn")) station.makeButton = make->GetComponent<Button>();
}

}  // namespace customers

/*
 * Creates the interaction controller, builds the on-screen controls that drive it and links it to
 * the scene. The kControls rows describe the buttons, warnings and box details; ControlActions
 * supplies what each action name does, and Build lists which controller field receives which built
 * element. The tables meet only through strings, so a renamed row or action has to be changed
 * wherever it is used. LinkToScene then fills in the camera, canvases, crosshair and store
 * fixtures, and the controller's object is switched on after all of that, because its start relies
 * on these fields.
 */
#include "shopfloor/InteractionButtonsBuilder.h"

#include <memory>

#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/FirstPersonController.h"
#include "platform/Image.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "rewards/RewardedBox.h"
#include "core/PublishedPart.h"
#include "shopfloor/BoxDetailsGUI.h"
#include "shopfloor/Interact.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/PlayerBuilder.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/SceneContext.h"

namespace shopfloor {

using namespace platform;
using presentation::kButtonColor;
using presentation::kPanelColor;
using presentation::kWhite;

namespace {

constexpr Color kWarning{0.55f, 0.08f, 0.08f, 0.85f};

// Each has a key on a keyboard too; buttons sharing a place (and never shown together) share it.
UiRow Control(const char* name, const char* label, float x, float y, const char* action, const char* key) {
    // The action is just a name here and has to equal a key in ControlActions. Each control begins
    // hidden, at 250 by 100, and shows when the controller asks for it.
    return UiRow::Button(name, {x, y, 250, 100}, label, action, kButtonColor).Shortcut(key).Hidden();
}
// A warning strip in its hint place, its text a child.
UiRow Warning(const char* name, const presentation::HintSpot& spot) {
    // Ignores touches, so a strip lying over the view does not swallow a drag or a press meant for
    // what is behind it.
    return UiRow::Panel(name, spot.box, kWarning).NoRaycast().InPlace(spot.place).Hidden();
}
// strip is the row name of the panel that holds the text, and that panel stands earlier in the
// table. The label is 20 narrower and 10 lower than its strip, so a 600 by 80 strip holds a 580 by
// 70 text.
UiRow WarningText(const char* name, const char* strip, const char* text, const presentation::HintSpot& spot) {
    return UiRow::Label(name, {0, 0, spot.box.width - 20, spot.box.height - 10}, text, 40, kWhite)
        .In(strip)
        .NoRaycast();
}

// The aim's buttons share places: only the ones for what the crosshair rests on show.
const UiRow kControls[] = {
    Control("PickUpBtn", "Pick up", 760, -120, "pickUp", "e"),
    Control("PlaceBtn", "Place", 760, -120, "place", "e"),
    Control("ReturnBtn", "Take back", 760, 20, "takeBack", "r"),
    Control("SetPriceBtn", "Set price", 760, 20, "setPrice", "r"),
    Control("OpenBtn", "Open box", 500, -300, "open", "f"),
    Control("CloseBtn", "Close box", 500, -300, "close", "f"),
    Control("ThrowBtn", "Throw", 760, -300, "throw", "g"),
    Control("TrashBtn", "Trash", 760, 160, "trash", "t"),
    Control("CheckoutBtn", "Use counter", 760, -120, "checkout", "e"),
    Control("LeaveCheckoutBtn", "Leave counter", 760, -400, "leaveCheckout", "x"),
    Control("LaptopBtn", "Laptop", 760, -120, "laptop", "e"),
    Control("shopOpenCloseBtn", "Open / Close", 760, -120, "openCloseShop", "e"),
    Control("GiftBoxBtn", "Open gift", 760, -120, "giftBox", "e"),
    // Shown while aiming: about the rack or box in front; the timed ones pass as notices.
    Warning("WarningMsgPanel", presentation::kTargetHint),
    WarningText("WarningMsg", "WarningMsgPanel", "", presentation::kTargetHint),
    Warning("WarningMsgPanel1", presentation::kNoticeHint),
    WarningText("WarningMsg1", "WarningMsgPanel1", "", presentation::kNoticeHint),
    Warning("WarningMsgPanel2", presentation::kNoticeHint),
    WarningText("WarningMsg2", "WarningMsgPanel2", "The goods in the box were thrown away", presentation::kNoticeHint),
    // The carried box's product, count and shelf kind.
    // What the box holds, to read only: a drag begun on it still looks around.
    UiRow::Panel("BoxDetailsPanel", {0, -380, 620, 170}, kPanelColor).NoRaycast().Hidden(),
    UiRow::Label("BoxItemName", {40, 40, 460, 60}, "", 38, kWhite).In("BoxDetailsPanel").NoRaycast(),
    UiRow::Label("BoxItemCount", {-60, -40, 200, 60}, "", 34, kWhite).In("BoxDetailsPanel").NoRaycast(),
    UiRow::Label("BoxRackText", {170, -40, 200, 60}, "", 34, kWhite).In("BoxDetailsPanel").NoRaycast(),
    UiRow::Panel("BoxItemImage", {-240, 20, 100, 100}, kWhite).In("BoxDetailsPanel").NoRaycast(),
    UiRow::Panel("BoxRackImage", {280, -40, 50, 50}, kWhite).In("BoxDetailsPanel").NoRaycast(),
};

// The actions must be handed over before the buttons exist, yet the pick-up action needs the
// Interact component that sits on its own button. The shared holder bridges this: it goes in
// empty, Build fills it afterwards, and the lambda's copy keeps it alive once Build has returned.
UiActions ControlActions(LevelManager& lm, const std::shared_ptr<Ref<Interact>>& pickUp) {
    using presentation::Click;
    // The keys are the action names used in kControls. Controller methods that need no argument
    // are passed directly; OpenShop needs one, so it is wrapped in a lambda.
    return {
        // The pick-up button plays its own grab sound rather than the click.
        {"pickUp",
         [pickUp] {
             // The holder is read at the press, not when the action is made. While it is empty the
             // press does nothing. The answer of InteractWithObject is not needed here, since the
             // box itself switches the buttons when it is taken.
             if (Interact* interact = pickUp->Get()) interact->InteractWithObject();
         }},
        {"place", Click(lm, &LevelManager::Place)},
        {"takeBack", Click(lm, &LevelManager::ReturnPlacement)},
        {"setPrice", Click(lm, &LevelManager::SetPrice)},
        {"open", Click(lm, &LevelManager::Open)},
        {"close", Click(lm, &LevelManager::Close)},
        {"throw", Click(lm, &LevelManager::ThrowObject)},
        {"trash", Click(lm, &LevelManager::TrashObject)},
        {"checkout", Click(lm, &LevelManager::IntreactWithCheckout)},
        {"leaveCheckout", Click(lm, &LevelManager::ReturntWithCheckout)},
        {"laptop", Click(lm, [](LevelManager& m) { m.OpenShop(false); })},
        {"openCloseShop", Click(lm, [](LevelManager& m) { m.TapBoard(); })},
        {"giftBox", presentation::SoundManager::WithClick([] {
             // The gift box is looked up at each press, so it need not exist while the controls
             // are built; without one the press does only its click.
             if (auto* gift = core::Reach(rewards::RewardedBox::instacne, "rewarded gift box")) gift->watchVideoRewardBox();
         })},
    };
}

// What the controller looks through and at: the player's eye, the canvases, the crosshair, the
// store's outlined fixtures and the counter's view.
void LinkToScene(LevelManager& lm, startup::SceneContext& scene) {
    const char* who = "InteractionButtons";
    lm.gameManager = scene.Need(scene.game, "game manager", who);
    // The lookups are tested one by one: a missing piece leaves its own fields as they were, and
    // linking goes on with the next.
    if (GameObject* camera = scene.Find(scene.player, "MainCamera", who))
        lm.playerCamera = camera->GetComponent<Camera>();
    if (GameObject* player = scene.Need(scene.player, "player", who))
        lm.firstPersonController = player->GetComponent<FirstPersonController>();
    if (GameObject* touch = scene.Need(scene.canvases.touch, "touch canvas", who))
        lm.cf2Canvas = touch->GetComponent<Canvas>();
    if (GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", who))
        lm.hudCanvas = hud->GetComponent<Canvas>();
    // The controller keeps both the image and the object that carries it. The path is relative to
    // the touch canvas, so moving or renaming the crosshair there breaks this link.
    if (GameObject* crosshair = scene.Find(scene.canvases.touch, "Cf2/Crosshair", who)) {
        lm.crosshair = crosshair->GetComponent<Image>();
        lm.crosshairTransform = crosshair;
    }
    if (GameObject* ring = scene.Find(scene.canvases.touch, "Cf2/CrosshairRing", who))
        lm.greenOuter = ring->GetComponent<Image>();
    // The store has to be built before this runs, because its outlines, collider, camera view and
    // trash point are copied from the finished result.
    const StoreBuilder::Built& store = scene.store;
    lm.counterOutline = store.counterOutline;
    lm.laptopTableOutline = store.laptopOutline;
    lm.boardOutline = store.boardOutline;
    // On the controller this name means the outline of the trash, unlike the field of the same
    // name on a box, which is that box's aim outline.
    lm.highlightEffect = store.trashOutline;
    lm.checkoutTableColider = store.counterCollider;
    lm.checkoutCamera = store.checkoutView;
    lm.tashPoint = store.trashPoint;
    // The shop panel and its button are found by path in two different canvases, so both must have
    // been built by now. These results are stored untested and may be null.
    lm.shopCAnvas = scene.Find(scene.canvases.panels, "ShopPanel", who);
    lm.shopBtn = scene.Find(scene.canvases.hud, "Hud2/OpenShopBtn", who);
    // The mask and the eye height come from the builders of the store and the player, so a change
    // there reaches the controller without an edit here.
    lm.layerMaskForPlayer = StoreBuilder::AimMask();
    lm.raycastDistance = 4;
    lm.cameraLocalHeight = PlayerBuilder::kEyeHeight;
}

}  // namespace

// Expects the canvases, the player and the store to be in the scene context already; it reads them
// and creates none of them.
void InteractionButtonsBuilder::Build(startup::SceneContext& scene) {
    GameObject& managerObject = scene.engine.CreateObject("LevelManager");
    auto& lm = managerObject.AddComponent<LevelManager>();
    // Set before any control is built, and also when the heads-up canvas is missing, so later
    // steps can reach the controller in either case.
    scene.interaction = &lm;
    // Without this canvas the control fields stay empty, but the controller is still linked and
    // switched on.
    if (GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", "InteractionButtons")) {
        auto pickUp = std::make_shared<Ref<Interact>>();
        // Each pair names a row and the controller field that receives the built element.
        // WarningMsg and WarningMsg1 are bound because they start empty and need their text at run
        // time; WarningMsg2 has its fixed text in the table, so only its panel is bound.
        UiPanel built = UiTable::Build(*hud, kControls, ControlActions(lm, pickUp),
                                       {{"PickUpBtn", &lm.handGestureToInteract},
                                        {"PlaceBtn", &lm.placeBtn},
                                        {"ReturnBtn", &lm.returnPlacementBtn},
                                        {"SetPriceBtn", &lm.setPriceBtn},
                                        {"OpenBtn", &lm.openbtn},
                                        {"CloseBtn", &lm.closebtn},
                                        {"ThrowBtn", &lm.throwBtn},
                                        {"TrashBtn", &lm.trashBtn},
                                        {"CheckoutBtn", &lm.interactCheckoutbtn},
                                        {"LeaveCheckoutBtn", &lm.returnCheckOutBtn},
                                        {"LaptopBtn", &lm.interactWithLaptopBtn},
                                        {"shopOpenCloseBtn", &lm.shopOpenCloseBtn},
                                        {"GiftBoxBtn", &lm.rewardBoxIntreactBtn},
                                        {"WarningMsgPanel", &lm.warningMsgPanel},
                                        {"WarningMsg", &lm.warningMsg},
                                        {"WarningMsgPanel1", &lm.warningMsgPanel1},
                                        {"WarningMsg1", &lm.warningMsg1},
                                        {"WarningMsgPanel2", &lm.warningMsgPanel2},
                                        {"BoxDetailsPanel", &lm.boxDetailsGUI}});
        // From here on the pick-up action has a component to call.
        if (GameObject* button = built.Element("PickUpBtn")) *pickUp = &button->AddComponent<Interact>();
        // The box details need a second binding, since the component whose fields it fills can
        // only be added once its panel exists. The panel itself is already bound to the
        // controller, which shows and hides it.
        if (GameObject* details = built.Element("BoxDetailsPanel")) {
            auto& gui = details->AddComponent<BoxDetailsGUI>();
            built.Bind({{"BoxItemName", &gui.nameT},
                        {"BoxItemCount", &gui.ItemCount},
                        {"BoxRackText", &gui.displayText},
                        {"BoxItemImage", &gui.itemImage},
                        {"BoxRackImage", &gui.rackImage}});
        }
    }
    // Stands outside the canvas check so that it runs in every case, and before the switch-on so
    // that the controller starts with its links in place.
    LinkToScene(lm, scene);
    // The controller comes on last: at its start it hands the player the controls.
    scene.SwitchOnWhileLoading(managerObject);
}

}  // namespace shopfloor

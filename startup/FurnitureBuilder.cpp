/*
 * Registers a template for each catalogue piece and its box, then sets up placement, the zones and
 * the two save managers in the game scene. RegisterTemplates stores builder functions; BuildPiece
 * and BuildBox run when the engine makes an object from a template, and look up the catalogue
 * entry in the cart at that moment. Build hangs the managers and the controller on one "Furniture"
 * object and wires the buttons and sell pop-up to the controller. It takes the canvases, game
 * manager, store and player from the scene context, so their builders have to run earlier.
 */
#include "startup/FurnitureBuilder.h"

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "customers/Shop_Items_Manger.h"
#include "platform/BoxCollider.h"
#include "presentation/UiStyle.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMeshSource.h"
#include "platform/PictureLibrary.h"
#include "platform/Rigidbody.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "shopfloor/GridLayout3D.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/Rack.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/RackSaveManager.h"
#include "shopfloor/SaveMyShelfs.h"
#include "shopfloor/StoreExpansion.h"
#include "shopfloor/TrackableObject.h"
#include "shopfloor/RackPlacementController.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/SceneContext.h"
#include "supply/CartManager.h"

namespace startup {

using namespace platform;
using shopfloor::StoreBuilder;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

// Shared by the box's collider, its carton and the height of its icon, so a change here moves all
// three together.
constexpr Vector3 kFurnitureBoxSize{0.8f, 0.6f, 0.8f};

GameObject& Cube(Engine& engine, GameObject& parent, const std::string& name, Vector3 centre, Vector3 size,
                 const std::shared_ptr<Material>& material) {
    return StoreBuilder::Cube(engine, parent, name, centre, size, material);
}

// Gives null when no cart is running. Both callers store the result as it comes, so code that
// reads a piece's or a box's entry has to allow for null.
const core::ItemData* FurnitureEntry(const std::string& name) {
    const auto* cart = supply::CartManager::Instance.Get();
    return cart ? cart->FindFurniture(name) : nullptr;
}

// The root's origin lies on the floor under the middle of the piece, so solid parts are centred at
// half the height: a piece 1 m tall has its centre at 0.5 and spans 0 to 1. The template name also
// names the material and the row settings, while the catalogue lookup goes by piece.name.
void BuildPiece(GameObject& root, const FurniturePiece& piece, const std::string& name) {
    Engine& e = root.engine();
    root.layer = StoreBuilder::kRackLayer;
    const Vector3 footprint{piece.width, piece.height, piece.depth};
    auto material = Material::Create("furniture_" + name, piece.color);
    auto& solid = root.AddComponent<BoxCollider>(Vector3{0, piece.height / 2, 0}, footprint);
    // Customers walk around what stands on the floor; they walk over a rug and under what hangs
    // from the ceiling.
    if (piece.kind == FurnitureKind::Rack || piece.kind == FurnitureKind::Decor)
        root.AddComponent<NavMeshSource>(NavMeshSourceKind::Obstacle, footprint, Vector3{0, piece.height / 2, 0});
    if (piece.kind == FurnitureKind::Rack)
        StoreBuilder::FixtureBody(e, root, piece.width, piece.depth, piece.height, piece.rowHeights, material);
    else
        Cube(e, e.CreateObject("Body", &root), "Shape", {0, piece.height / 2, 0}, footprint, material);
    // The plane is 0.01 thick and centred at 0.01, so it spans 0.005 to 0.015 and stays clear of a
    // floor at height 0. It starts hidden.
    GameObject& plane = Cube(e, root, "BottomPlane", {0, 0.01f, 0}, {piece.width, 0.01f, piece.depth},
                             Material::Create("Footprint", {0.3f, 0.9f, 0.4f, 0.5f}));
    plane.SetActive(false);
    // A standing point 0.6 beyond the piece's negative-z side. With a depth of 0.5 it lies at z =
    // -0.25 - 0.6 = -0.85, and it turns with the piece because it is a child of the root.
    GameObject& stand = e.CreateObject("PathTarget", &root);
    stand.localPosition = {0, 0, -piece.depth / 2 - 0.6f};

    auto& movement = root.AddComponent<shopfloor::RackMovement>();
    movement.PathTarget = &stand;
    movement.bottomPlane = &plane;
    movement.meshCollider = &solid;
    // A second volume with the same footprint, separate from the solid collider given to
    // meshCollider above.
    movement.boxCollider = &StoreBuilder::PlacementVolume(root, footprint);
    movement.rackData = FurnitureEntry(piece.name);
    // Whatever is not a rack counts as decor, so the flags overlap: a rug sets isDecorItem and
    // isRug, a roof piece sets isDecorItem and isRoofItem. Code that treats plain decor
    // differently must test the narrower flags too.
    movement.isDecorItem = piece.kind != FurnitureKind::Rack;
    movement.isRug = piece.kind == FurnitureKind::Rug;
    movement.isRoofItem = piece.kind == FurnitureKind::Roof;
    root.AddComponent<shopfloor::Rack>().rackMovement = &movement;
    // Rugs, roof pieces and decor end here, with a Rack component but no shelf rows. A rack
    // without a catalogue entry ends here as well, because the row settings below read its
    // itemRackType.
    if (piece.kind != FurnitureKind::Rack || !movement.rackData) return;
    auto& rows = root.AddComponent<shopfloor::SaveMyShelfs>();
    rows.rackMovement = &movement;
    // The price canvas is looked up by name when the piece is made, so the name must stay the one
    // GameCanvasesBuilder gives that canvas.
    rows.shelfPrefab = StoreBuilder::RowSettings(name, movement.rackData->itemRackType, footprint, piece.rowHeights, 0,
                                                 e.Find("PricePanels"));
    // Positions and rotations are parallel lists with one entry per row. Row heights 0.2 and 0.7
    // give positions (0, 0.2, 0) and (0, 0.7, 0) and two zero rotations.
    for (float height : piece.rowHeights) rows.shelfPositions.push_back({0, height, 0});
    rows.shelfRotation.assign(piece.rowHeights.size(), Vector3{});
}

// Unlike a piece, a box has its origin at its middle, so the collider and carton sit at zero
// offset. It is a loose body with a mass, and carries the ordinary box components so that it is
// handled like a box of products.
void BuildBox(GameObject& root, const std::string& furnitureName, const std::string& templateName,
              const Color& color) {
    Engine& e = root.engine();
    root.layer = StoreBuilder::kBoxLayer;
    auto& shape = root.AddComponent<BoxCollider>(Vector3{}, kFurnitureBoxSize);
    root.AddComponent<Rigidbody>().mass = 4;
    auto& outline = root.AddComponent<Outline>();
    outline.SetEnabled(false);
    Cube(e, root, "Carton", {}, kFurnitureBoxSize, Material::Create("FurnitureCarton", {0.72f, 0.55f, 0.35f}));
    // The icon is 0.01 thick and centred at 0.3 + 0.005 = 0.305, so its underside rests on the
    // carton's top at 0.3 instead of sinking into it.
    GameObject& icon = Cube(e, root, "ProductIcon", {0, kFurnitureBoxSize.y / 2 + 0.005f, 0}, {0.3f, 0.01f, 0.3f},
                            Material::Create(templateName, color));
    auto& box = root.AddComponent<shopfloor::InteractableObject>();
    box.collider = &shape;
    // Two separate fields whose names differ in one capital letter; both get the same outline, so
    // either one switches the same highlight.
    box.highlighteffect = &outline;
    box.highlightEffect = &outline;
    box.productIcon = &icon;
    box.isFurniture = true;
    GameObject& inside = e.CreateObject("Goods", &root);
    auto& grid = inside.AddComponent<shopfloor::GridLayout3D>();
    auto& goods = inside.AddComponent<shopfloor::ObjectCountinBox>();
    goods._GridLayout3D = &grid;
    // The piece is the box's content; it has no units to put on a shelf.
    goods.maxCount = 0;
    goods.itemCount = 0;
    // The cast drops const to fit the field and makes no copy of the entry. The pointer stays null
    // if the lookup found nothing.
    goods.itemDataList = const_cast<core::ItemData*>(FurnitureEntry(furnitureName));
    box.objectCountinBox = &goods;
    auto& tracked = root.AddComponent<shopfloor::TrackableObject>();
    // This is the box's template name, the same boxPrefab that Build lists with the placed-item
    // manager, so a saved box can be matched to the template that makes it again.
    tracked.savedName = templateName;
    tracked.objectCountinBox = &goods;
}

// A marker of trigger boxes on the "Rack" layer: touching it keeps a piece from standing there.
GameObject& Zone(Engine& engine, GameObject& parent, const FurnitureZone& zone) {
    GameObject& marker = engine.CreateObject(zone.name, &parent);
    marker.layer = StoreBuilder::kRackLayer;
    for (size_t i = 0; i < zone.boxes.size(); ++i) {
        GameObject& part = engine.CreateObject(zone.name + "Box" + std::to_string(i + 1), &marker);
        part.layer = StoreBuilder::kRackLayer;
        part.localPosition = zone.boxes[i].position;
        part.AddComponent<BoxCollider>(Vector3{}, zone.boxes[i].size).isTrigger = true;
    }
    // Handed over switched off, with its boxes beneath it as children.
    marker.SetActive(false);
    return marker;
}

// The store's own places no piece may cover, from the store's layout: its fixtures with room to
// reach them (the board with room to see it) and every place of the checkout queue.
FurnitureZone StorePlaces(const StoreLayout& store) {
    // Each box is centred at height 1 and is 2 tall, so it covers 0 to 2 above the floor whatever
    // the height of the fixture itself.
    FurnitureZone zone{"notPlacementHereStore", {}};
    for (const StoreBlock& block : store.blocks) {
        float margin = 0;
        switch (block.kind) {
            case StoreBlockKind::Board: margin = 1.0f; break;
            case StoreBlockKind::Counter:
            case StoreBlockKind::Laptop:
            case StoreBlockKind::Trash:
            case StoreBlockKind::Delivery:
            case StoreBlockKind::Entrance: margin = 0.5f; break;
            // This continues the loop, not the switch: a block of any other kind gets no box. A
            // new kind of fixture that must stay reachable needs its own case above.
            default: continue;
        }
        // The margin is added on both sides, hence twice. A counter of 2 by 1 keeps 3 by 2 free,
        // and a board of the same size keeps 4 by 3.
        zone.boxes.push_back({{block.position.x, 1, block.position.z},
                              {block.size.x + 2 * margin, 2, block.size.z + 2 * margin}});
    }
    for (const Vector3& place : store.customers.checkout) zone.boxes.push_back({{place.x, 1, place.z}, {0.9f, 2, 0.9f}});
    return zone;
}

}  // namespace

void FurnitureBuilder::RegisterTemplates(Engine& engine, const FurnitureLayout& layout,
                                         const std::vector<core::ItemData>& furniture) {
    for (const core::ItemData& item : furniture) {
        const FurniturePiece* piece = layout.Find(item.myName);
        if (!piece) continue;  // the layout's check has already refused such content
        // The shape and name are captured by value because the function runs later, when the
        // loop's variables, and perhaps the layout, are gone.
        engine.RegisterTemplate(item.itemPrefab, [shape = *piece, name = item.itemPrefab](GameObject& root) {
            BuildPiece(root, shape, name);
        });
        // The box needs both names: myName finds the catalogue entry, boxPrefab becomes the name
        // it is saved under.
        engine.RegisterTemplate(item.boxPrefab, [name = item.myName, box = item.boxPrefab,
                                                 color = piece->color](GameObject& root) {
            BuildBox(root, name, box, color);
        });
    }
}

void FurnitureBuilder::Build(SceneContext& scene) {
    using shopfloor::RackPlacementController;
    Engine& engine = scene.engine;
    const FurnitureLayout& layout = scene.furniture;
    GameObject* hud = scene.Need(scene.canvases.hud, "heads-up display", "Furniture");
    GameObject* panels = scene.Need(scene.canvases.panels, "panel canvas", "Furniture");
    GameObject* player = scene.Need(scene.player, "player", "Furniture");
    core::GameManager* gm = scene.Need(scene.game, "game manager", "Furniture");
    // Nothing has been created yet at this point, so a missing part leaves the scene without
    // furniture handling rather than with half of it.
    if (!hud || !panels || !player || !gm) return;
    GameObject& root = engine.CreateObject("Furniture");
    // The managers come first: the boxes and racks of the store register with them.
    auto& placed = root.AddComponent<shopfloor::PlacedItemManager>();
    // The floor as the store was built, its bought expansion steps included.
    if (shopfloor::StoreExpansion* expansion = scene.store.expansion)
        placed.bounds = expansion->BoundsAt(expansion->Steps());
    placed.parent = scene.store.root;
    // Every product's box, the cotton candy bottles' included: a box of bottles lies about as any other.
    for (const auto& product : gm->itemData) placed.allPlacedObjectsPrefabs.push_back(product.boxPrefab);
    for (const auto& item : scene.content.catalogue.furniture) placed.allPlacedObjectsPrefabs.push_back(item.boxPrefab);
    for (const auto& box : scene.layout.boxes) placed.allPlacedObjectsPrefabs.push_back(box.name);
    auto& racks = root.AddComponent<shopfloor::RackSaveManager>();
    // Taken from the other manager so that racks and loose boxes are held to the same floor.
    racks.bounds = placed.bounds;
    racks.parent = scene.store.root;
    racks.rackInSceneWooden = scene.store.woodenRack;
    racks.rackInSceneMetal = scene.store.metalRack;
    // The two racks already standing in the store go in under their object names, and one the
    // store did not build is skipped. The shop's pieces follow under their template names.
    for (const auto* rack : {scene.store.woodenRack, scene.store.metalRack})
        if (rack) racks.rackPrefabs.push_back({rack->gameObject().name, ""});
    for (const auto& item : scene.content.catalogue.furniture) racks.rackPrefabs.push_back({item.itemPrefab, item.itemPrefab});

    auto& controller = root.AddComponent<RackPlacementController>();
    controller.floor = placed.bounds;
    // The height is dropped to put the point on the floor. If several triggers carry the entrance
    // tag, the last one in the layout wins.
    for (const StoreTrigger& trigger : scene.layout.customers.triggers)
        if (trigger.tag == customers::Shop_Items_Manger::kEntranceTag)
            controller.doorPoint = Vector3{trigger.position.x, 0, trigger.position.z};
    // The first checkout place stands for the counter; with no places in the layout the point
    // keeps its default.
    if (!scene.layout.customers.checkout.empty()) controller.counterPoint = scene.layout.customers.checkout.front();
    if (GameObject* eye = player->Find("MainCamera")) controller.playerCamera = eye->GetComponent<Camera>();
    controller.rackLayer = LayerMask::Of(StoreBuilder::kRackLayer);
    controller.validPlacementMaterial = Material::Create("PlacementValid", {0.3f, 0.9f, 0.35f, 1});
    controller.invalidPlacementMaterial = Material::Create("PlacementInvalid", {0.95f, 0.25f, 0.2f, 1});
    for (const FurnitureZone& zone : layout.zones) {
        GameObject& marker = Zone(engine, root, zone);
        // Ties zone names from the data file to the controller's fields. A new zone name needs a
        // row here, otherwise its marker is built but no field points to it. If two zones share a
        // name, the field keeps the later one.
        const std::pair<const char*, RackPlacementController::Object*> fields[] = {
            {"notPlacementHere", &controller.notPlacementHere},
            {"notPlacementHere1", &controller.notPlacementHere1},
            {"notPlacementHereDecor", &controller.notPlacementHereDecor},
            {"notPlacementHereDecor1", &controller.notPlacementHereDecor1},
            {"notPlacementHereDecor1Rag", &controller.notPlacementHereDecor1Rag},
            {"notPlacementHereDecor2", &controller.notPlacementHereDecor2},
            {"notPlacementHereDecor3", &controller.notPlacementHereDecor3},
            {"outsideshopcolider1", &controller.outsideshopcolider1},
        };
        for (const auto& [name, field] : fields)
            if (zone.name == name) *field = &marker;
    }
    // Worked out from the store layout instead of the furniture file, so it follows the fixtures
    // when they are moved there.
    controller.notPlacementHereStore = &Zone(engine, root, StorePlaces(scene.layout));

    // The button callbacks can outlive this function and the controller, so they hold this
    // reference and test it before each use.
    Ref<RackPlacementController> self = &controller;
    // Makes a hidden button on the display. The action is copied into the callback because the
    // local one ends with this call.
    auto button = [&](const char* name, const char* label, Vector2 at, auto action) -> GameObject& {
        GameObject& b = UiFactory::Button(*hud, name, label, at, {230, 90}, [self, action] {
            if (self) action(*self);
        }, kButtonColor);
        b.SetActive(false);
        return b;
    };
    // A plain click does nothing here, as the label asks for a hold.
    controller.moveButton = &button("MoveFurnitureBtn", "Hold to move", {500, 60}, [](RackPlacementController&) {});
    controller.placeButton = &button("PlaceFurnitureBtn", "Place", {760, -120}, [](RackPlacementController& c) { c.PlaceRack(); });
    // Both turn buttons go through RotateRack and differ in sign: 90 clockwise, -90 the other way.
    controller.rotateClockwiseButton =
        &button("RotateRightBtn", "Turn right", {760, 0}, [](RackPlacementController& c) { c.RotateRack(90); });
    controller.rotateAnticlockwiseButton =
        &button("RotateLeftBtn", "Turn left", {520, 0}, [](RackPlacementController& c) { c.RotateRack(-90); });
    controller.cancelButton =
        &button("CancelFurnitureBtn", "Cancel", {520, -120}, [](RackPlacementController& c) { c.CancelPlacement(); });
    controller.sellButton =
        &button("SellFurnitureBtn", "Sell", {520, -240}, [](RackPlacementController& c) { c.SellBtn(); });
    GameObject& hint = presentation::UiStyle::PlaceHint(
        UiFactory::Backed(UiFactory::Label(*hud, "TapandholdmoveFurnitureNoti", "Hold the button to move it", {},
                                           {}, 38, kWhite),
                          presentation::kNoticeBacking),
        presentation::kTargetHint);
    hint.SetActive(false);
    controller.TapandholdmoveFurnitureNoti = &hint;
    GameObject& fill = UiFactory::Panel(*hud, "FurnitureHoldFill", {0, -60}, {60, 60}, {0.3f, 1, 0.4f, 0.9f},
                                        PictureLibrary::kRing);
    // Filled with a radial sweep, the ring can show how far a hold has come. It ignores touches so
    // that it does not take the press from what lies beneath it.
    Image& fillImage = *fill.GetComponent<Image>();
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Radial360;
    fillImage.raycastTarget = false;
    fill.SetActive(false);
    controller.fillImage = &fillImage;

    // Placed on the panel canvas, whose sort order of 10 puts it above the display's 1 and so over
    // the buttons made before. Price and picture start blank and are handed to the controller to
    // fill in.
    GameObject& popup = UiFactory::Panel(*panels, "SellFurniturePanel", {0, 0}, {800, 500}, {0.12f, 0.16f, 0.28f, 0.96f});
    UiFactory::Label(popup, "SellFurnitureTitle", "Sell this piece for", {0, 140}, {700, 70}, 44, kWhite);
    controller.sellPrice = UiFactory::Label(popup, "SellFurniturePrice", "", {60, 30}, {300, 80}, 56, kWhite).GetComponent<Text>();
    controller.rackImage = UiFactory::Panel(popup, "SellFurnitureImage", {-160, 30}, {100, 100}, kWhite).GetComponent<Image>();
    UiFactory::Button(popup, "SellFurnitureConfirm", "Sell", {-150, -160}, {220, 90}, [self] {
        if (self) self->SellIt();
    }, kButtonColor);
    // Keeping the piece just hides the pop-up; the controller is not told.
    UiFactory::Button(popup, "SellFurnitureClose", "Keep", {150, -160}, {220, 90}, [ref = Ref<GameObject>(&popup)] {
        if (ref) ref->SetActive(false);
    }, kButtonColor);
    popup.SetActive(false);
    controller.sellPopup = &popup;
}

}  // namespace startup

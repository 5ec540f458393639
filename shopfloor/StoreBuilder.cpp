#include "shopfloor/StoreBuilder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "platform/BoxCollider.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/NavMeshSource.h"
#include "platform/PictureLibrary.h"
#include "platform/RenderSettings.h"
#include "platform/Rigidbody.h"
#include "platform/Text.h"
#include "shopfloor/CheckIsDestoy.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/GridLayout3D.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ItemDetail.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/Rack.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/ShelfRowBuilder.h"
#include "shopfloor/StoreExpansion.h"
#include "shopfloor/TrackableObject.h"
#include "startup/SceneContext.h"

namespace shopfloor {

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Log;
using platform::Material;
using platform::MeshRenderer;
using platform::Outline;
using platform::PrimitiveType;
using platform::Quaternion;
using platform::Vector3;
using shopfloor::LevelManager;
using startup::StoreBlock;
using startup::StoreBlockKind;
using startup::StoreBox;
using startup::StoreFixture;
using startup::StoreLayout;

namespace {

constexpr Vector3 kBoxSize = StoreBuilder::kBoxSize;
constexpr float kUnitSize = 0.1f;

GameObject& Shape(Engine& engine, GameObject& parent, const std::string& name, Vector3 centre, Vector3 size,
                  const std::shared_ptr<Material>& material) {
    return StoreBuilder::Cube(engine, parent, name, centre, size, material);
}

void EnsureLayer(int layer, const char* name) {
    // A layer that already has the right name is left alone, so the store can be built again. A
    // refused name is only logged and building goes on.
    if (platform::Layers::NameToLayer(name) == layer) return;
    if (!platform::Layers::SetName(layer, name))
        Log::Error("The store's layer {} cannot be named '{}'; aim and walking may miss it", layer, name);
}

// The tag and layer the aim sees each kind of block by.
const char* TagOf(StoreBlockKind kind) {
    switch (kind) {
        case StoreBlockKind::Wall:
            return StoreBuilder::kTagWall;
        case StoreBlockKind::Counter:
            return LevelManager::kTagCheckout;
        case StoreBlockKind::Laptop:
            return LevelManager::kTagLaptop;
        case StoreBlockKind::Board:
            return LevelManager::kTagBoard;
        case StoreBlockKind::Trash:
            return LevelManager::kTagTrash;
        // Floor, street, entrance, delivery and decor blocks end up here: the aim can hit them but
        // finds no tag to act on.
        default:
            return "Untagged";
    }
}

int LayerOf(StoreBlockKind kind) {
    // The layer decides which masks see a block. Wall and default layers are in both AimMask and
    // WalkBlockMask; the floor layer is only in AimMask, so floors can be aimed at without
    // stopping a walker.
    switch (kind) {
        case StoreBlockKind::Floor:
        case StoreBlockKind::Street:
            return StoreBuilder::kFloorLayer;
        case StoreBlockKind::Wall:
        case StoreBlockKind::Entrance:
            return StoreBuilder::kWallLayer;
        default:
            return platform::Layers::kDefault;
    }
}

// A block's surface: its colour (see-through below full opacity), or tiles of its colour laid
// across its largest faces at their authored size.
std::shared_ptr<Material> BlockMaterial(Engine& engine, const StoreBlock& block) {
    if (!(block.tileSize > 0)) return Material::Create(block.name, block.color);
    const std::string sprite = platform::PictureLibrary::SpriteName("tiles_" + block.name);
    platform::PictureLibrary::Of(engine).Add(
        sprite,
        platform::PictureSource::Tiles({block.color.r, block.color.g, block.color.b, 1}, block.grout));
    auto material = Material::Create(block.name, {1, 1, 1, block.color.a}, sprite);
    material->textureScale = StoreBuilder::FaceExtent(block.size) / block.tileSize;
    return material;
}

GameObject& BuildBlock(Engine& engine, GameObject& store, const StoreBlock& block, StoreBuilder::Built& built) {
    GameObject& o = engine.CreateObject(block.name, &store);
    o.localPosition = block.position;
    o.localRotation = Quaternion::Euler(0, block.yaw, 0);
    o.tag = TagOf(block.kind);
    o.layer = LayerOf(block.kind);
    // The mesh is a child so the collider and outline keep the block's own scale of 1.
    GameObject& mesh = Shape(engine, o, block.name + "Mesh", {}, block.size, BlockMaterial(engine, block));
    // What lies flat on the ground has nothing beneath it to shadow.
    if (block.kind == StoreBlockKind::Floor || block.kind == StoreBlockKind::Street ||
        block.position.y + block.size.y / 2 < 0.05f)
        mesh.GetComponent<MeshRenderer>()->castShadows = false;
    if (block.interior) built.interiorWalls.push_back(mesh.GetComponent<MeshRenderer>());
    if (!block.label.empty()) {
        // Words on the block's front, a little before it (the shop's sign, the open/closed board).
        GameObject& label = engine.CreateObject(block.name + "Label", &o);
        label.localPosition = {0, 0, -block.size.z / 2 - 0.02f};
        auto& text = label.AddComponent<platform::Text>(block.label);
        text.worldHeight = block.labelHeight;
        text.color = {0.2f, 0.08f, 0.05f, 1};
        text.raycastTarget = false;
    }
    const bool flat = block.size.y < 0.05f;
    auto& shape = o.AddComponent<platform::BoxCollider>(Vector3{}, block.size);
    if (flat && block.kind != StoreBlockKind::Floor) shape.SetEnabled(false);  // mats and signs on the floor
    using platform::NavMeshSourceKind;
    switch (block.kind) {
        case StoreBlockKind::Floor:
        case StoreBlockKind::Street:
            o.AddComponent<platform::NavMeshSource>(NavMeshSourceKind::Walkable, block.size);
            break;
        case StoreBlockKind::Entrance:
        case StoreBlockKind::Decor:
            if (!flat && block.position.y - block.size.y / 2 < 1.8f)
                o.AddComponent<platform::NavMeshSource>(NavMeshSourceKind::Obstacle, block.size);
            break;
        default:
            o.AddComponent<platform::NavMeshSource>(NavMeshSourceKind::Obstacle, block.size);
            break;
    }
    auto outline = [&]() -> platform::Outline* {
        auto& line = o.AddComponent<platform::Outline>();
        line.SetEnabled(false);
        return &line;
    };
    switch (block.kind) {
        case StoreBlockKind::Counter: {
            built.counterOutline = outline();
            built.counterCollider = &shape;
            // The pose is a scene point of its own, kept in world terms whatever the counter does.
            GameObject& view = engine.CreateObject("CheckoutCameraPosition", &store);
            view.SetPosition(block.viewPosition);
            view.SetRotation(Quaternion::Euler(block.viewEuler));
            built.checkoutView = &view;
            break;
        }
        case StoreBlockKind::Laptop:
            built.laptopOutline = outline();
            break;
        case StoreBlockKind::Board:
            built.boardOutline = outline();
            break;
        case StoreBlockKind::Trash: {
            built.trashOutline = outline();
            GameObject& point = engine.CreateObject("TrashPoint", &o);
            point.localPosition = {0, block.size.y / 2 + 0.05f, 0};
            built.trashPoint = &point;
            break;
        }
        case StoreBlockKind::Delivery:
            built.deliveryArea = &o;
            break;
        default:
            break;
    }
    return o;
}

// Gives a row slots for each grid type, so that none of them is left with an empty layout.
std::vector<shopfloor::ShelfSlotLayout> EveryLayout(float width, float depth) {
    std::vector<shopfloor::ShelfSlotLayout> layouts;
    for (int g = 0; g < core::kGridTypeCount; ++g)
        layouts.push_back(
            shopfloor::ShelfRowBuilder::DefaultLayout(static_cast<core::GridType>(g), width, depth));
    return layouts;
}

void BuildFixture(Engine& engine, GameObject& store, const StoreFixture& fixture, GameObject& priceCanvas,
                  StoreBuilder::Built& built) {
    GameObject& root = engine.CreateObject(fixture.name, &store);
    root.localPosition = fixture.position;
    root.localRotation = Quaternion::Euler(0, fixture.yaw, 0);
    root.layer = StoreBuilder::kRackLayer;
    const Vector3 footprint{fixture.width, fixture.height, fixture.depth};
    auto& solid = root.AddComponent<platform::BoxCollider>(Vector3{0, fixture.height / 2, 0}, footprint);
    root.AddComponent<platform::NavMeshSource>(platform::NavMeshSourceKind::Obstacle, footprint,
                                               Vector3{0, fixture.height / 2, 0});
    StoreBuilder::FixtureBody(engine, root, fixture.width, fixture.depth, fixture.height, fixture.rowHeights,
                              Material::Create(fixture.name, fixture.color));
    GameObject& standPoint = engine.CreateObject("PathTarget", &root);
    standPoint.localPosition = {0, 0, -fixture.depth / 2 - 0.6f};

    const int rows = static_cast<int>(fixture.rowHeights.size());
    for (int i = 0; i < rows; ++i) {
        shopfloor::ShelfRowSettings row = StoreBuilder::RowSettings(fixture.name, fixture.kind, footprint,
                                                                    fixture.rowHeights, i, &priceCanvas);
        row.rackUniqueId = fixture.rackUniqueId;
        row.pathtarget = &standPoint;
        built.shelves.push_back(&shopfloor::ShelfRowBuilder::Build(root, row));
    }
    // The two racks every store starts with can be moved like bought furniture.
    if (fixture.startingRack.empty()) return;
    auto& piece = root.AddComponent<shopfloor::RackMovement>();
    piece.rackUniqueId = fixture.rackUniqueId;
    piece.PathTarget = &standPoint;
    piece.meshCollider = &solid;
    piece.boxCollider = &StoreBuilder::PlacementVolume(root, footprint);
    auto& rack = root.AddComponent<shopfloor::Rack>();
    rack.isWooden = fixture.startingRack == "wooden";
    rack.isAlreadyInScene = true;
    rack.rackMovement = &piece;
    (rack.isWooden ? built.woodenRack : built.metalRack) = &rack;
}

// A flat card showing a picture, facing its object's -z (where a shopper stands).
GameObject& Card(Engine& engine, GameObject& parent, const std::string& name, Vector3 centre, float yaw,
                 float size, const std::shared_ptr<Material>& picture) {
    GameObject& card = engine.CreateObject(name, &parent);
    card.localPosition = centre;
    card.localRotation = Quaternion::Euler(0, yaw, 0);
    // The scale is on the card itself, so size is the edge length of a square picture.
    card.localScale = {size, size, 1};
    // A printed label lies on its box's face: the box casts the shadow.
    card.AddComponent<MeshRenderer>(PrimitiveType::Quad, picture).castShadows = false;
    return card;
}

// One product's box: carton, lid icon, goods counter with its grid, and the name it is saved by.
shopfloor::InteractableObject& MakeProductBox(GameObject& root, size_t index, int units,
                                              const std::shared_ptr<Material>& picture,
                                              const std::string& savedName) {
    Engine& e = root.engine();
    root.layer = StoreBuilder::kBoxLayer;
    auto& shape = root.AddComponent<platform::BoxCollider>(Vector3{}, kBoxSize);
    root.AddComponent<platform::Rigidbody>().mass = 2;
    auto& outline = root.AddComponent<platform::Outline>();
    outline.SetEnabled(false);
    Shape(e, root, "Carton", {}, kBoxSize, Material::Create("Cardboard", {0.8f, 0.62f, 0.38f}));
    // The product's picture printed on every side, so a box on the floor says what it holds.
    const float side = kBoxSize.y * 0.7f;
    // Lifts the pictures slightly off the carton, since two surfaces in the same plane would
    // flicker.
    const float gap = 0.003f;
    // A card faces -z when not turned. Turns of 180, 90 and -90 degrees point the others to the
    // back, the left and the right.
    Card(e, root, "PictureFront", {0, 0, -kBoxSize.z / 2 - gap}, 0, side, picture);
    Card(e, root, "PictureBack", {0, 0, kBoxSize.z / 2 + gap}, 180, side, picture);
    Card(e, root, "PictureLeft", {-kBoxSize.x / 2 - gap, 0, 0}, 90, side, picture);
    Card(e, root, "PictureRight", {kBoxSize.x / 2 + gap, 0, 0}, -90, side, picture);
    // The lid's picture goes when the box opens.
    GameObject& icon =
        Card(e, root, "ProductIcon", {0, kBoxSize.y / 2 + gap, 0}, 0, kBoxSize.z * 0.75f, picture);
    // Replaces the yaw given by Card: pitched by 90 degrees, the picture lies flat on the lid and
    // faces up.
    icon.localRotation = Quaternion::Euler(90, 0, 0);
    auto& box = root.AddComponent<shopfloor::InteractableObject>();
    box.collider = &shape;
    box.highlighteffect = &outline;
    box.highlightEffect = &outline;
    box.productIcon = &icon;

    // Units are placed relative to this object, which lies 0.02 above the carton's bottom.
    GameObject& inside = e.CreateObject("Goods", &root);
    inside.localPosition = {0, -kBoxSize.y / 2 + 0.02f, 0};
    auto& grid = inside.AddComponent<shopfloor::GridLayout3D>();
    // 4 x 3 x 2 makes 24 places. The start is half the span back from the middle: three steps of
    // 0.11 give 0.165, two of 0.12 give 0.12. Changing a count or a spacing means working out
    // startPosition again.
    grid.columns = 4;
    grid.rows = 3;
    grid.height = 2;
    grid.spacing = {0.11f, 0.13f, 0.12f};
    grid.startPosition = {-0.165f, 0, -0.12f};
    auto& goods = inside.AddComponent<shopfloor::ObjectCountinBox>();
    goods._GridLayout3D = &grid;
    // A box starts full, with its capacity taken from the product and not from the grid. Starter
    // boxes lower itemCount afterwards but keep this maximum.
    goods.maxCount = units;
    goods.itemCount = units;
    box.objectCountinBox = &goods;
    auto& tracked = root.AddComponent<shopfloor::TrackableObject>();
    // Both callers pass the name of the template the box is made from, so a saved box can be made
    // again by that name.
    tracked.savedName = savedName;
    tracked.objectCountinBox = &goods;
    // A delivered box knows its product from the running game's catalogue.
    if (auto* game = core::GameManager::Instance.Get(); game && index < game->itemData.size())
        goods.itemDataList = &game->itemData[index];
    // Without a running game, or with an index past its catalogue, the goods are returned with no
    // product set here. Build sets it itself for the starter boxes.
    return box;
}

// One unit as it stands on a shelf: a ball is a ball, a bottle or tub a cylinder with its
// label, anything else a small packed box with the product's picture on its front.
void BuildUnit(GameObject& unit, const core::ItemData& product, const std::shared_ptr<Material>& body,
               const std::shared_ptr<Material>& picture) {
    Engine& engine = unit.engine();
    auto& detail = unit.AddComponent<shopfloor::ItemDetail>();
    // The checkout lesson outlines the goods it teaches with and points at the first of them.
    auto& outline = unit.AddComponent<Outline>();
    outline.SetEnabled(false);
    detail.highlightEffect = &outline;
    GameObject& hand = engine.CreateObject("PointingHand", &unit);
    hand.localPosition = {0, kUnitSize * 2.2f, 0};
    hand.localRotation = Quaternion::Euler(180, 0, 0);
    hand.localScale = {kUnitSize * 0.35f, kUnitSize * 0.5f, kUnitSize * 0.35f};
    hand.AddComponent<MeshRenderer>(PrimitiveType::Capsule, Material::Create("PointingHand", {1, 0.85f, 0.2f}));
    hand.SetActive(false);
    detail.handAnim = &hand;
    GameObject& mesh = engine.CreateObject("UnitMesh", &unit);
    // A flavour stands on the cart as a bottle.
    switch (product.iscartItem ? core::UnitShape::Cylinder : product.unitShape) {
        case core::UnitShape::Sphere:
            mesh.localPosition = {0, kUnitSize / 2, 0};
            mesh.localScale = {kUnitSize, kUnitSize, kUnitSize};
            mesh.AddComponent<MeshRenderer>(PrimitiveType::Sphere, body);
            return;
        case core::UnitShape::Cylinder: {
            const float height = kUnitSize * 1.3f;
            mesh.localPosition = {0, height / 2, 0};
            // The cylinder primitive is two units tall.
            mesh.localScale = {kUnitSize * 0.8f, height / 2, kUnitSize * 0.8f};
            mesh.AddComponent<MeshRenderer>(PrimitiveType::Cylinder, body);
            Card(engine, unit, "UnitPicture", {0, height * 0.55f, -kUnitSize * 0.41f}, 0, kUnitSize * 0.62f,
                 picture);
            return;
        }
        case core::UnitShape::Box:
            break;
    }
    const Vector3 size{kUnitSize, kUnitSize * 1.2f, kUnitSize * 0.7f};
    mesh.localPosition = {0, size.y / 2, 0};
    mesh.localScale = size;
    mesh.AddComponent<MeshRenderer>(PrimitiveType::Cube, body);
    Card(engine, unit, "UnitPicture", {0, size.y / 2, -size.z / 2 - 0.002f}, 0, kUnitSize * 0.85f, picture);
}

}  // namespace

platform::Vector2 StoreBuilder::FaceExtent(Vector3 size) {
    // A cube's faces run their texture along (z, x) on top, (x, y) in front and (y, z) at the side.
    if (size.y <= size.x && size.y <= size.z) return {size.z, size.x};
    if (size.z <= size.x) return {size.x, size.y};
    return {size.y, size.z};
}

GameObject& StoreBuilder::Cube(Engine& engine, GameObject& parent, const std::string& name, Vector3 centre,
                               Vector3 size, const std::shared_ptr<Material>& material) {
    // The size becomes this object's scale, so a child put under it would be stretched. Colliders,
    // labels and outlines therefore go on an unscaled parent.
    GameObject& o = engine.CreateObject(name, &parent);
    o.localPosition = centre;
    o.localScale = size;
    o.AddComponent<MeshRenderer>(PrimitiveType::Cube, material);
    return o;
}

void StoreBuilder::FixtureBody(Engine& engine, GameObject& root, float width, float depth, float height,
                               const std::vector<float>& rowHeights,
                               const std::shared_ptr<Material>& material) {
    // The body is the piece's first child: furniture being placed shows only its body.
    GameObject& body = engine.CreateObject("Body", &root);
    // RowSettings uses the same thickness to work out the room between the side walls; the two
    // values have to change together.
    const float side = 0.05f;
    const float w = width, d = depth, h = height;
    // The back stands at +z and nothing closes -z, which makes -z the side shoppers reach into.
    Shape(engine, body, "Back", {0, h / 2, d / 2 - side / 2}, {w, h, side}, material);
    Shape(engine, body, "SideLeft", {-w / 2 + side / 2, h / 2, 0}, {side, h, d}, material);
    Shape(engine, body, "SideRight", {w / 2 - side / 2, h / 2, 0}, {side, h, d}, material);
    Shape(engine, body, "Top", {0, h - side / 2, 0}, {w, side, d}, material);
    // Each board hangs below its row height, so its upper face is exactly at rowHeights[i], where
    // RowSettings puts the row's origin.
    for (size_t i = 0; i < rowHeights.size(); ++i)
        Shape(engine, body, "Board" + std::to_string(i + 1), {0, rowHeights[i] - kBoardThickness / 2, 0},
              {w - 2 * side, kBoardThickness, d - side}, material);
}

shopfloor::ShelfRowSettings StoreBuilder::RowSettings(const std::string& name, core::ItemRacktype kind,
                                                      Vector3 footprint, const std::vector<float>& rowHeights,
                                                      int index, GameObject* priceCanvas) {
    const float side = 0.05f;
    const float w = footprint.x, h = footprint.y, d = footprint.z;
    const float innerWidth = w - 2 * side - 0.1f, innerDepth = d - side - 0.1f;
    const auto i = static_cast<size_t>(index);
    const float board = rowHeights[i];
    const float above = (i + 1 < rowHeights.size() ? rowHeights[i + 1] : h) - board;
    shopfloor::ShelfRowSettings row;
    row.name = name + "Row" + std::to_string(index + 1);
    row.rackType = kind;
    row.position = static_cast<shopfloor::ShelfPosition>(index);
    row.totalShelfs = static_cast<int>(rowHeights.size());
    row.shelfsNo = index + 1;
    row.localPosition = {0, board, 0};
    // The aim box takes in the row's board and the space above it up to the next board, so the
    // rows' boxes meet: wherever the crosshair rests on the rack's front, the row it is on is
    // the row aimed at, and no ray slips past a board into the row below. The goods stand on
    // the board.
    row.size = {innerWidth + 0.05f, std::max(0.12f, above), d - side};
    row.aimBelow = kBoardThickness;
    row.goodsHeight = 0.005f;
    row.layer = kShelfLayer;
    row.layouts = EveryLayout(innerWidth - 0.1f, innerDepth);
    row.labelPosition = {0, 0.03f, -d / 2 - 0.01f};
    row.panelCanvas = priceCanvas;
    return row;
}

platform::BoxCollider& StoreBuilder::PlacementVolume(GameObject& root, Vector3 footprint) {
    // A little inside the solid shape, so a piece standing flush against another still fits.
    auto& volume = root.AddComponent<platform::BoxCollider>(Vector3{0, footprint.y / 2 + 0.02f, 0},
                                                            footprint - Vector3{0.04f, 0.04f, 0.04f});
    // A trigger reports overlaps without pushing anything, and it stays off until something
    // enables it. For a piece 1.6 tall it reaches from 0.04 to 1.6, so it does not touch the floor
    // the piece stands on.
    volume.isTrigger = true;
    volume.SetEnabled(false);
    return volume;
}

void StoreBuilder::NameLayers() {
    EnsureLayer(kFloorLayer, "Floor");
    EnsureLayer(kWallLayer, "Wall");
    EnsureLayer(kShelfLayer, "Shelf");
    // This name and the box unit layer's come from GrabItem's own constants, so the builder and
    // that class cannot drift apart.
    EnsureLayer(kRackLayer, shopfloor::GrabItem::kRackLayer);
    EnsureLayer(kBoxLayer, "Box");
    EnsureLayer(kBoxUnitLayer, shopfloor::GrabItem::kBoxUnitLayer);
    EnsureLayer(kPlacingLayer, "rack1");
}

platform::LayerMask StoreBuilder::AimMask() {
    using platform::LayerMask;
    // The rack layer is left out on purpose. A fixture's solid collider encloses its rows, so with
    // that layer included the aim would stop at the fixture and not reach the shelf behind its
    // surface.
    return LayerMask::Of(platform::Layers::kDefault) | LayerMask::Of(kFloorLayer) |
           LayerMask::Of(kWallLayer) | LayerMask::Of(kShelfLayer) | LayerMask::Of(kBoxLayer);
}

platform::LayerMask StoreBuilder::WalkBlockMask() {
    using platform::LayerMask;
    // Fixtures stop a walker through their solid collider on the rack layer, so the rows' aim
    // boxes are not needed here. Floor and boxes are left out as well and do not block walking.
    return LayerMask::Of(platform::Layers::kDefault) | LayerMask::Of(kWallLayer) | LayerMask::Of(kRackLayer);
}

void StoreBuilder::RegisterTemplates(Engine& engine, const std::vector<core::ItemData>& products) {
    auto cardboard = Material::Create("Cardboard", {0.8f, 0.62f, 0.38f});
    for (size_t index = 0; index < products.size(); ++index) {
        const core::ItemData& product = products[index];
        auto material = Material::Create(product.itemPrefab, product.color);
        // The picture on white, as printed on a label.
        auto picture = Material::Create(product.ItemImage, Color::White(), product.ItemImage);
        engine.RegisterTemplate(product.itemPrefab, [product, material, picture](GameObject& unit) {
            BuildUnit(unit, product, material, picture);
        });
        const int units = product.maxItemsinBox;
        engine.RegisterTemplate(product.boxPrefab,
                                [index, units, picture, boxTemplate = product.boxPrefab](GameObject& root) {
                                    MakeProductBox(root, index, units, picture, boxTemplate);
                                });
    }
}

void StoreBuilder::RegisterStarterBoxes(Engine& engine, const StoreLayout& layout,
                                        const std::vector<core::ItemData>& products) {
    for (const StoreBox& placed : layout.boxes) {
        // A negative product number wraps to a huge value here, so the single comparison below
        // refuses it as well as one past the end.
        const auto index = static_cast<size_t>(placed.product);
        if (index >= products.size()) {
            Log::Error("Starter box {}: the catalogue has no product {}", placed.name, index);
            continue;
        }
        // A starter box is its product's box with its own goods and one-time removal key; made
        // from a template of its own name it comes back from the saved boxes as itself.
        const core::ItemData& product = products[index];
        auto picture = Material::Create(product.ItemImage, Color::White(), product.ItemImage);
        engine.RegisterTemplate(
            placed.name, [placed, index, units = product.maxItemsinBox, picture](GameObject& root) {
                shopfloor::InteractableObject& box = MakeProductBox(root, index, units, picture, placed.name);
                // Lowers the full count MakeProductBox has set, but not above the capacity: 30
                // units placed in a box for 24 become 24.
                box.objectCountinBox->itemCount = std::min(placed.units, units);
                box.uniqueKey = placed.removalKey;
                // Carries the same key as uniqueKey above, so both components refer to the same
                // removal entry.
                root.AddComponent<shopfloor::CheckIsDestoy>().value = placed.removalKey;
            });
    }
}

StoreBuilder::Built StoreBuilder::Build(Engine& engine, const StoreLayout& layout,
                                        std::vector<core::ItemData>& products, GameObject& priceCanvas) {
    NameLayers();
    Built built;
    GameObject& store = engine.CreateObject("Store");
    built.root = &store;
    auto& expansion = store.AddComponent<StoreExpansion>();
    expansion.layout = layout;
    for (const StoreBlock& block : layout.blocks) {
        GameObject& object = BuildBlock(engine, store, block, built);
        if (block.expansionStep != 0 || block.openedBy != 0) expansion.parts.push_back({&object, block});
    }
    // The bought steps stand before anything is put into the store.
    expansion.Apply(StoreExpansion::StartingSteps());
    built.expansion = &expansion;
    for (const StoreFixture& fixture : layout.fixtures)
        BuildFixture(engine, store, fixture, priceCanvas, built);

    for (const StoreBox& placed : layout.boxes) {
        const auto index = static_cast<size_t>(placed.product);
        GameObject* object = index < products.size() ? engine.Instantiate(placed.name, &store) : nullptr;
        auto* box = object ? object->GetComponent<shopfloor::InteractableObject>() : nullptr;
        if (!box || !box->objectCountinBox) {
            Log::Error("Starter box {}: no box template for it", placed.name);
            if (object) engine.Destroy(object);
            continue;
        }
        box->objectCountinBox->itemDataList = &products[index];
        object->name = placed.name;
        object->localPosition = placed.position;
        object->localRotation = Quaternion::Euler(0, placed.yaw, 0);
        built.starterBoxes.push_back(object);
    }
    return built;
}

void StoreBuilder::Build(startup::SceneContext& scene) {
    core::GameManager* gm = scene.Need(scene.game, "game manager", "Store");
    GameObject* prices = scene.Need(scene.canvases.prices, "price panel canvas", "Store");
    // When either is missing, nothing is built and scene.store keeps what it had.
    if (!gm || !prices) return;
    platform::RenderSettings& render = platform::RenderSettings::Of(scene.engine);
    render.skyColor = {0.55f, 0.75f, 0.95f, 1};
    render.ambientLight = {0.45f, 0.45f, 0.5f, 1};
    // The game manager's own catalogue is passed, not a copy, because the starter boxes keep
    // pointers to its entries.
    scene.store = Build(scene.engine, scene.layout, gm->itemData, *prices);
    // A child of the store's root, so it is switched on and removed together with the store.
    GameObject& sun = scene.engine.CreateObject("Sun", scene.store.root);
    sun.localRotation = Quaternion::Euler(50, -30, 0);
    platform::Light& light = sun.AddComponent<platform::Light>();
    light.intensity = 1.1f;
    // The store's main light: its shadows show when the quality and the player's setting allow.
    light.castShadows = true;
    // The heavy objects come on one after another under the loading panel.
    scene.SwitchOnWhileLoading(*scene.store.root);
}

}  // namespace shopfloor

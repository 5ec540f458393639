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
#include "platform/NavMeshSource.h"
#include "platform/RenderSettings.h"
#include "platform/Rigidbody.h"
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
#include "shopfloor/TrackableObject.h"
#include "startup/SceneContext.h"

namespace shopfloor {

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Log;
using platform::Material;
using platform::MeshRenderer;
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

constexpr Vector3 kBoxSize{0.5f, 0.35f, 0.4f};
constexpr float kUnitSize = 0.1f;

// Each product's units and boxes in a colour of their own, so goods tell apart on a shelf.
Color ProductColor(core::itemsName product) {
    const float hue = std::fmod(static_cast<float>(static_cast<int>(product)) * 0.137f, 1.0f) * 6;
    const float f = hue - std::floor(hue);
    const float hi = 0.9f, lo = 0.25f;
    const float up = lo + (hi - lo) * f, down = hi - (hi - lo) * f;
    switch (static_cast<int>(hue)) {
        case 0:
            return {hi, up, lo};
        case 1:
            return {down, hi, lo};
        case 2:
            return {lo, hi, up};
        case 3:
            return {lo, down, hi};
        case 4:
            return {up, lo, hi};
        default:
            return {hi, lo, down};
    }
}

GameObject& Shape(Engine& engine, GameObject& parent, const std::string& name, Vector3 centre, Vector3 size,
                  const std::shared_ptr<Material>& material) {
    return StoreBuilder::Cube(engine, parent, name, centre, size, material);
}

void EnsureLayer(int layer, const char* name) {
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
        default:
            return "Untagged";
    }
}

int LayerOf(StoreBlockKind kind) {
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

void BuildBlock(Engine& engine, GameObject& store, const StoreBlock& block, StoreBuilder::Built& built) {
    GameObject& o = engine.CreateObject(block.name, &store);
    o.localPosition = block.position;
    o.localRotation = Quaternion::Euler(0, block.yaw, 0);
    o.tag = TagOf(block.kind);
    o.layer = LayerOf(block.kind);
    // The mesh is a child so the collider and outline keep the block's own scale of 1.
    Shape(engine, o, block.name + "Mesh", {}, block.size, Material::Create(block.name, block.color));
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
}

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
        shopfloor::ShelfRowSettings row =
            StoreBuilder::RowSettings(fixture.name, fixture.kind, footprint, fixture.rowHeights, i, &priceCanvas);
        row.rackUniqueId = fixture.rackUniqueId;
        row.pathtarget = &standPoint;
        shopfloor::ShelfDetails& shelf = shopfloor::ShelfRowBuilder::Build(root, row);
        // The goods stand on the board, at the bottom of the aim box.
        if (GameObject* grids = shelf.gameObject().Find("Grids")) grids->localPosition = {0, 0.005f, 0};
        built.shelves.push_back(&shelf);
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

// One product's box: carton, lid icon, goods counter with its grid, and the name it is saved by.
shopfloor::InteractableObject& MakeProductBox(GameObject& root, size_t index, int units,
                                              const std::shared_ptr<Material>& material,
                                              const std::string& savedName) {
    Engine& e = root.engine();
    root.layer = StoreBuilder::kBoxLayer;
    auto& shape = root.AddComponent<platform::BoxCollider>(Vector3{}, kBoxSize);
    root.AddComponent<platform::Rigidbody>().mass = 2;
    auto& outline = root.AddComponent<platform::Outline>();
    outline.SetEnabled(false);
    Shape(e, root, "Carton", {}, kBoxSize, Material::Create("Cardboard", {0.8f, 0.62f, 0.38f}));
    GameObject& icon =
        Shape(e, root, "ProductIcon", {0, kBoxSize.y / 2 + 0.005f, 0}, {0.2f, 0.01f, 0.2f}, material);
    auto& box = root.AddComponent<shopfloor::InteractableObject>();
    box.collider = &shape;
    box.highlighteffect = &outline;
    box.highlightEffect = &outline;
    box.productIcon = &icon;

    GameObject& inside = e.CreateObject("Goods", &root);
    inside.localPosition = {0, -kBoxSize.y / 2 + 0.02f, 0};
    auto& grid = inside.AddComponent<shopfloor::GridLayout3D>();
    grid.columns = 4;
    grid.rows = 3;
    grid.height = 2;
    grid.spacing = {0.11f, 0.13f, 0.12f};
    grid.startPosition = {-0.165f, 0, -0.12f};
    auto& goods = inside.AddComponent<shopfloor::ObjectCountinBox>();
    goods._GridLayout3D = &grid;
    goods.maxCount = units;
    goods.itemCount = units;
    box.objectCountinBox = &goods;
    auto& tracked = root.AddComponent<shopfloor::TrackableObject>();
    tracked.savedName = savedName;
    tracked.objectCountinBox = &goods;
    // A delivered box knows its product from the running game's catalogue.
    if (auto* game = core::GameManager::Instance.Get(); game && index < game->itemData.size())
        goods.itemDataList = &game->itemData[index];
    return box;
}

}  // namespace

GameObject& StoreBuilder::Cube(Engine& engine, GameObject& parent, const std::string& name, Vector3 centre,
                               Vector3 size, const std::shared_ptr<Material>& material) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.localPosition = centre;
    o.localScale = size;
    o.AddComponent<MeshRenderer>(PrimitiveType::Cube, material);
    return o;
}

void StoreBuilder::FixtureBody(Engine& engine, GameObject& root, float width, float depth, float height,
                               const std::vector<float>& rowHeights, const std::shared_ptr<Material>& material) {
    // The body is the piece's first child: furniture being placed shows only its body.
    GameObject& body = engine.CreateObject("Body", &root);
    const float side = 0.05f;
    const float w = width, d = depth, h = height;
    Shape(engine, body, "Back", {0, h / 2, d / 2 - side / 2}, {w, h, side}, material);
    Shape(engine, body, "SideLeft", {-w / 2 + side / 2, h / 2, 0}, {side, h, d}, material);
    Shape(engine, body, "SideRight", {w / 2 - side / 2, h / 2, 0}, {side, h, d}, material);
    Shape(engine, body, "Top", {0, h - side / 2, 0}, {w, side, d}, material);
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
    // The aim box fills the space above the board where the goods stand, so aiming at the
    // goods is aiming at their row.
    row.size = {innerWidth + 0.05f, std::max(0.12f, above - 0.06f), d - side};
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
    volume.isTrigger = true;
    volume.SetEnabled(false);
    return volume;
}

void StoreBuilder::NameLayers() {
    EnsureLayer(kFloorLayer, "Floor");
    EnsureLayer(kWallLayer, "Wall");
    EnsureLayer(kShelfLayer, "Shelf");
    EnsureLayer(kRackLayer, shopfloor::GrabItem::kRackLayer);
    EnsureLayer(kBoxLayer, "Box");
    EnsureLayer(kBoxUnitLayer, shopfloor::GrabItem::kBoxUnitLayer);
    EnsureLayer(kPlacingLayer, "rack1");
}

platform::LayerMask StoreBuilder::AimMask() {
    using platform::LayerMask;
    return LayerMask::Of(platform::Layers::kDefault) | LayerMask::Of(kFloorLayer) |
           LayerMask::Of(kWallLayer) | LayerMask::Of(kShelfLayer) | LayerMask::Of(kBoxLayer);
}

platform::LayerMask StoreBuilder::WalkBlockMask() {
    using platform::LayerMask;
    return LayerMask::Of(platform::Layers::kDefault) | LayerMask::Of(kWallLayer) | LayerMask::Of(kRackLayer);
}

void StoreBuilder::RegisterTemplates(Engine& engine, const std::vector<core::ItemData>& products) {
    for (size_t index = 0; index < products.size(); ++index) {
        const core::ItemData& product = products[index];
        if (product.iscartItem) continue;  // flavours are made at the station, never boxed
        auto material = Material::Create(product.itemPrefab, ProductColor(product.itemName));
        engine.RegisterTemplate(product.itemPrefab, [material](GameObject& unit) {
            unit.AddComponent<shopfloor::ItemDetail>();
            GameObject& mesh = unit.engine().CreateObject("UnitMesh", &unit);
            mesh.localPosition = {0, kUnitSize / 2, 0};
            mesh.localScale = {kUnitSize, kUnitSize, kUnitSize};
            mesh.AddComponent<MeshRenderer>(PrimitiveType::Cube, material);
        });
        const int units = product.maxItemsinBox;
        engine.RegisterTemplate(product.boxPrefab, [index, units, material,
                                                    boxTemplate = product.boxPrefab](GameObject& root) {
            MakeProductBox(root, index, units, material, boxTemplate);
        });
    }
}

void StoreBuilder::RegisterStarterBoxes(Engine& engine, const StoreLayout& layout,
                                        const std::vector<core::ItemData>& products) {
    for (const StoreBox& placed : layout.boxes) {
        const auto index = static_cast<size_t>(placed.product);
        if (index >= products.size()) {
            Log::Error("Starter box {}: the catalogue has no product {}", placed.name, index);
            continue;
        }
        // A starter box is its product's box with its own goods and one-time removal key; made
        // from a template of its own name it comes back from the saved boxes as itself.
        const core::ItemData& product = products[index];
        auto material = Material::Create(product.itemPrefab, ProductColor(product.itemName));
        engine.RegisterTemplate(placed.name, [placed, index, units = product.maxItemsinBox, material](GameObject& root) {
            shopfloor::InteractableObject& box = MakeProductBox(root, index, units, material, placed.name);
            box.objectCountinBox->itemCount = std::min(placed.units, units);
            box.uniqueKey = placed.removalKey;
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
    for (const StoreBlock& block : layout.blocks) BuildBlock(engine, store, block, built);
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
    if (!gm || !prices) return;
    platform::RenderSettings& render = platform::RenderSettings::Of(scene.engine);
    render.skyColor = {0.55f, 0.75f, 0.95f, 1};
    render.ambientLight = {0.45f, 0.45f, 0.5f, 1};
    scene.store = Build(scene.engine, scene.layout, gm->itemData, *prices);
    GameObject& sun = scene.engine.CreateObject("Sun", scene.store.root);
    sun.localRotation = Quaternion::Euler(50, -30, 0);
    sun.AddComponent<platform::Light>().intensity = 1.1f;
    // The heavy objects come on one after another under the loading panel.
    scene.SwitchOnWhileLoading(*scene.store.root);
}

}  // namespace shopfloor

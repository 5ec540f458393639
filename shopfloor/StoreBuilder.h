#pragma once
// Builds the store of the game scene from its layout: the building with its walkable floor,
// the fixtures with their shelf rows, the counter, laptop table, board, trash can, delivery
// area and the starter boxes, each with the tag and layer the interaction controller's aim
// dispatches on. Also makes the templates of every product's unit and box.
#include <vector>

#include "core/ItemData.h"
#include <memory>
#include <string>

#include "platform/BoxCollider.h"
#include "platform/Collider.h"
#include "platform/Material.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "shopfloor/Rack.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/ShelfRowBuilder.h"
#include "startup/StoreLayout.h"

namespace startup {
struct SceneContext;
}

namespace shopfloor {

class StoreExpansion;

class StoreBuilder {
public:
    static constexpr int kFloorLayer = 8;
    static constexpr int kWallLayer = 9;
    static constexpr int kShelfLayer = 10;
    static constexpr int kRackLayer = 11;     // fixtures, and units standing on shelves
    static constexpr int kBoxLayer = 13;      // boxes lying or carried
    static constexpr platform::Vector3 kBoxSize{0.5f, 0.35f, 0.4f};  // a product's box
    static constexpr int kBoxUnitLayer = 14;  // units inside a box
    static constexpr int kPlacingLayer = 15;  // a piece of furniture being placed
    static constexpr float kBoardThickness = 0.04f;

    // Tags of the blocks the aim recognises.
    static constexpr const char* kTagWall = "Wall";

    // What the rest of the scene links to.
    struct Built {
        platform::GameObject* root = nullptr;
        platform::Outline* counterOutline = nullptr;
        platform::Outline* laptopOutline = nullptr;
        platform::Outline* boardOutline = nullptr;
        platform::Outline* trashOutline = nullptr;
        platform::Collider* counterCollider = nullptr;
        platform::GameObject* checkoutView = nullptr;  // the counter's camera pose
        platform::GameObject* trashPoint = nullptr;
        platform::GameObject* deliveryArea = nullptr;
        std::vector<shopfloor::ShelfDetails*> shelves;
        std::vector<platform::GameObject*> starterBoxes;
        shopfloor::Rack* woodenRack = nullptr;  // the two racks every store starts with
        shopfloor::Rack* metalRack = nullptr;
        StoreExpansion* expansion = nullptr;  // the building's parts of the expansion steps
        std::vector<platform::MeshRenderer*> interiorWalls;  // the inside walls' surfaces
    };

    // Gives the store's layers their names (the shelves, boxes and furniture find them by name).
    static void NameLayers();
    // The layers the player's aim ray sees: everything but fixtures' bodies, units and furniture
    // on the move, so a row inside its fixture is hit rather than the fixture around it.
    static platform::LayerMask AimMask();
    // What stops the player walking: walls, fixtures and the store's furniture.
    static platform::LayerMask WalkBlockMask();

    // The extent (metres) a texture runs across on a cube of that size's two largest faces, in
    // the texture's own order: a texture repeated every r metres is scaled by FaceExtent / r.
    static platform::Vector2 FaceExtent(platform::Vector3 size);
    // A cube mesh child: centre and size in the parent's space.
    static platform::GameObject& Cube(platform::Engine& engine, platform::GameObject& parent, const std::string& name,
                                      platform::Vector3 centre, platform::Vector3 size,
                                      const std::shared_ptr<platform::Material>& material);
    // A fixture's frame and row boards under a first child "Body" of root.
    static void FixtureBody(platform::Engine& engine, platform::GameObject& root, float width, float depth,
                            float height, const std::vector<float>& rowHeights,
                            const std::shared_ptr<platform::Material>& material);
    // Row index of a fixture of that footprint (width, height, depth) and row heights.
    static shopfloor::ShelfRowSettings RowSettings(const std::string& name, core::ItemRacktype kind,
                                                   platform::Vector3 footprint, const std::vector<float>& rowHeights,
                                                   int index, platform::GameObject* priceCanvas);
    // The trigger volume a piece of furniture tests its place with, switched off until it moves.
    static platform::BoxCollider& PlacementVolume(platform::GameObject& root, platform::Vector3 footprint);

    // "unit_<product>" and "box_<product>" for every product (the names the catalogue gives).
    static void RegisterTemplates(platform::Engine& engine, const std::vector<core::ItemData>& products);

    // One template per starter box of the layout, named after the box (the one-time removal key
    // and its goods included), from which Build makes them and the saved boxes remake them.
    static void RegisterStarterBoxes(platform::Engine& engine, const startup::StoreLayout& layout,
                                     const std::vector<core::ItemData>& products);

    // The store under a new root object. Starter boxes are bound to the products given (the
    // game manager's list); price panels go onto priceCanvas.
    // The game scene's store from its layout, in daylight, published for the builders after it.
    static void Build(startup::SceneContext& scene);
    static Built Build(platform::Engine& engine, const startup::StoreLayout& layout,
                       std::vector<core::ItemData>& products, platform::GameObject& priceCanvas);
};

}  // namespace shopfloor

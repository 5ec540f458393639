#pragma once
// The store of the game scene as authored data (data/store_layout.json): the building, the
// fixtures with their shelf rows, the counter, laptop table, open/closed board, trash can and
// delivery area, the boxes that lie in the store when a new game starts, and where the player
// stands. Read and checked before the scene is built, so a bad edit stops the game with one
// message naming the file and the entry instead of a store with a missing counter.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemData.h"
#include "core/ItemRacktype.h"
#include "core/ItemsName.h"
#include "platform/Bounds.h"
#include "platform/Math.h"

namespace startup {

// What a block of the building is; the kind decides its tag, layer and what the game does with it.
enum class StoreBlockKind { Floor, Wall, Street, Entrance, Decor, Counter, Laptop, Board, Trash, Delivery };

struct StoreBlock {
    std::string name;
    StoreBlockKind kind = StoreBlockKind::Decor;
    platform::Vector3 position;  // centre
    platform::Vector3 size{1, 1, 1};
    float yaw = 0;
    platform::Color color;
    // The counter's camera pose for serving customers (world position and Euler angles).
    platform::Vector3 viewPosition, viewEuler;
    // Looks: tiles of this size (metres; 0 for a plain surface) edged in the grout colour, and
    // words on the block's front (the shop's sign, the open/closed board). The colour's alpha
    // is the block's opacity (glass below 1).
    float tileSize = 0;
    platform::Color grout{0.6f, 0.6f, 0.6f, 1};
    std::string label;
    float labelHeight = 0.3f;
    // An inside wall of the store: it wears the wall texture the player chose.
    bool interior = false;
    // Expansion: a part of step expansionStep (1 to 8) stands only once that many steps are
    // bought; a part openedBy step n (a wall between the store and the next area) goes when
    // step n is bought. 0 for neither: the store every player starts with.
    int expansionStep = 0;
    int openedBy = 0;

    // Whether the block stands in a store with that many expansion steps bought.
    bool StandsAt(int steps) const {
        return steps >= expansionStep && (openedBy == 0 || steps < openedBy);
    }
};

struct StoreFixture {
    std::string name;
    core::ItemRacktype kind = core::ItemRacktype::Rack;
    int rackUniqueId = 0;
    platform::Vector3 position;  // on the floor, centre of the footprint
    float yaw = 0;               // the rows face the fixture's local -z
    float width = 1.8f, depth = 0.5f, height = 2;
    std::vector<float> rowHeights;  // board heights from the floor, lowest first; 1 to 4 rows
    platform::Color color;
    // One of the two racks every store starts with: "wooden", "metal" or empty.
    std::string startingRack;
};

struct StoreBox {
    std::string name;
    core::itemsName product = core::itemsName::Teddy_Bears;
    int units = 0;
    platform::Vector3 position;
    float yaw = 0;
    // The one-time removal key: once the box is used up it never comes back.
    std::string removalKey;
};

// A trigger volume the customers react to, by its tag: "ItemCheck" (the shop entrance, where
// street customers decide to come in), "stealing" (between the shelves and the door) and "Exit".
struct StoreTrigger {
    std::string tag;
    platform::Vector3 position;  // centre
    platform::Vector3 size{1, 1, 1};
};

// Where customers walk, queue and are served.
struct StoreCustomers {
    // Street walks: customer i appears at streetSpawns[i] and walks to streetPatrols[i].
    std::vector<platform::Vector3> streetSpawns, streetPatrols;
    platform::Vector3 tutorialSpawn;
    // The counter position first, then the queue places behind it in order.
    std::vector<platform::Vector3> checkout;
    // The yaw a customer at the counter turns to, facing the player behind it.
    float counterYaw = 0;
    std::vector<StoreTrigger> triggers;
    // Where a customer's goods lie on the counter, and where the filled bags stand.
    std::vector<platform::Vector3> counterItemSlots, bagPlaces;
};

// The cotton candy cart: where it stands, the way it faces (its serving side towards -z) and
// how many candies it can hold ready.
struct StoreCottonCandyCart {
    static constexpr int kMostServingPoints = 8;
    platform::Vector3 position;
    float yaw = 0;
    int servingPoints = 4;
};

// The delivery character's way: it appears at the entry, walks in through the shop's door and
// leaves through it again to the exit, where it disappears.
struct StoreDeliveryWay {
    platform::Vector3 entry, exit;
};

// The rewarded gift: where it stands in the store, and the point above the floor the box it
// gives drops from.
struct StoreGiftBox {
    platform::Vector3 position;
    platform::Vector3 drop;
};

struct StoreLayout {
    static constexpr const char* kFile = "store_layout.json";
    // A street walk shorter than this would end before it began: customers despawn this close
    // to their patrol point.
    static constexpr float kMinStreetWalk = 5;
    static constexpr size_t kMinQueuePlaces = 4;
    // The sizes a store can have. Every part of the layout lies within kReach metres of the
    // origin along each axis (what the navigation bake and the physics are built for); a turn
    // is written within one turn either way; a fixture is at most kMaxFixtureSize in any direction.
    static constexpr float kReach = 100;
    static constexpr float kMaxAngle = 360;
    static constexpr float kMaxFixtureSize = 10;

    platform::Vector3 playerStart;
    float playerYaw = 0;
    std::vector<StoreBlock> blocks;
    std::vector<StoreFixture> fixtures;
    std::vector<StoreBox> boxes;
    StoreCustomers customers;
    std::optional<StoreCottonCandyCart> cottonCandyCart;  // a store may have none
    std::optional<StoreGiftBox> giftBox;                  // a store may have none
    std::optional<StoreDeliveryWay> deliveryWay;           // none: no delivery character comes

    // The first block of the kind in the store every player starts with.
    const StoreBlock* FirstOf(StoreBlockKind kind) const;
    // The box around every floor block standing with that many expansion steps bought: the
    // steps grow the floor so that it stays one rectangle.
    platform::Bounds FloorAt(int steps) const;
    bool HasFixtureOf(core::ItemRacktype kind) const;

    // The layout from the content folder's file; the products let starter boxes be checked
    // against their box size (null skips that check).
    static std::optional<StoreLayout> Load(const std::filesystem::path& file,
                                           const std::vector<core::ItemData>* products, std::string* error);
    static std::optional<StoreLayout> Parse(const std::string& text, const std::string& source,
                                            const std::vector<core::ItemData>* products, std::string* error);
};

const char* StoreBlockKindText(StoreBlockKind kind);

}  // namespace startup

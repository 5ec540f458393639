#pragma once
// Makes one shelf row the way a fixture carries it: the row object (tag "Shelf", a box
// collider to aim at, an outline), one slot layout per GridType with its slots, the price label
// with its price tag, and the row's price panel on a screen canvas. Store layouts call it once
// per row with the positions their data gives; the row loads its content at its first frame.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GridType.h"
#include "core/ItemRacktype.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "shopfloor/ShelfPosition.h"

namespace shopfloor {

class ShelfDetails;

struct ShelfSlotLayout {
    core::GridType grid = core::GridType::Grid1;
    std::vector<platform::Vector3> slots;  // local positions on the row, in fill order
};

struct ShelfRowSettings {
    std::string name = "Shelf";
    core::ItemRacktype rackType = core::ItemRacktype::Rack;
    ShelfPosition position = ShelfPosition::ShelfLevel1;
    int rackUniqueId = 0;
    int totalShelfs = 1;
    int shelfsNo = 1;
    bool cart = false;
    platform::Vector3 localPosition;
    platform::Vector3 localEulerAngles;
    platform::Vector3 size{1.8f, 0.1f, 0.5f};  // the aimable box of the row
    // The aim box starts this far below the row's origin: a row standing on a board takes the
    // board in, so the crosshair on the board picks the row on it, not the row below.
    float aimBelow = 0;
    // Where the slots stand above the row's origin; unset, on top of the aim box.
    std::optional<float> goodsHeight;
    int layer = 0;
    // Layouts the row offers; GridType values left out get a layout without slots (the row
    // then holds no product that needs them).
    std::vector<ShelfSlotLayout> layouts;
    // Where the price label stands, on the row's front edge.
    platform::Vector3 labelPosition{0, 0, -0.3f};
    // The row's price panel goes onto this canvas object; without one the row has no panel.
    platform::GameObject* panelCanvas = nullptr;
    platform::GameObject* pathtarget = nullptr;
};

class ShelfRowBuilder {
public:
    static ShelfDetails& Build(platform::GameObject& parent, const ShelfRowSettings& settings);

    // Slots in a block: columns along x, rows along z, layers along y, centred on the row's
    // middle at rest height 0, filled row by row from the front.
    static std::vector<platform::Vector3> BlockSlots(int columns, int rows, int layers,
                                                     platform::Vector3 spacing);
    // A layout of the usual slot count for each GridType (4x3 layouts 12 slots, Grid20 twenty,
    // Grid8_8 eight, ...) spread over a row of the given width and depth.
    static ShelfSlotLayout DefaultLayout(core::GridType grid, float width = 1.6f, float depth = 0.4f);
    static int DefaultSlotCount(core::GridType grid);

    // The price panel a row opens (normally made by Build); exposed for stores that share one.
    static platform::GameObject& BuildPricePanel(platform::GameObject& canvas, ShelfDetails& shelf,
                                                 const std::string& name);
};

}  // namespace shopfloor

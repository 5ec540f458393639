#pragma once
// One catalogue entry: a product, or a piece of furniture or decoration sold in the same shop.
// Pictures, meshes, materials and templates are named; the scene and the renderer resolve them.
// Each entry also carries its colour, the shape of a generic unit and the picture its sprite
// names, all from the catalogue file.
#include <string>
#include <vector>

#include "core/GridType.h"
#include "core/ItemRacktype.h"
#include "core/ItemsName.h"
#include "platform/Math.h"
#include "platform/PictureSource.h"

namespace core {

// How a generic unit stands on a shelf: a ball, a bottle or can, or a packed toy.
enum class UnitShape { Box, Sphere, Cylinder };

struct ItemData {
    bool isDecorItem = false;
    bool isFurniture = false;
    ItemRacktype itemRackType = ItemRacktype::Plush;
    itemsName itemName = itemsName::Teddy_Bears;
    float price = 0;        // selling price per unit, the player's to change
    float cost = 0;         // purchase cost per unit; a box costs cost x maxItemsinBox
    float marketPrice = 0;  // customers complain above it
    float maxValue = 0;     // highest price the price panel allows
    float profit = 0;       // price - cost, kept by UpdateProfit
    std::string ItemImage;  // sprite: "picture:" + the entry's picture id
    GridType gridype = GridType::Grid1;
    std::string itemPrefab;             // template of one unit
    std::string itemPrefabCottoncandy;  // template of one cotton candy unit
    int maxItemsinBox = 1;
    std::string boxPrefab;              // template of the delivery box
    std::string myMat;                  // material of a generic unit
    std::string myMesh;                 // mesh of a generic unit
    std::string rackImage;              // sprite of the fixture kind
    std::string myName;                 // display name of furniture and decoration
    std::vector<std::string> allBalls;  // alternative meshes of a ball product
    bool iscartItem = false;
    platform::Color color{0.8f, 0.8f, 0.8f, 1};  // units, boxes and the stand-in picture
    UnitShape unitShape = UnitShape::Box;
    platform::PictureSource picture;  // what ItemImage shows

    // profit = price - cost, and the price goes to the settings store under the product's
    // price key, so the stored price always follows the last change.
    void UpdateProfit();
    // Takes the stored price when the key exists (after a shelf or placement has seeded it).
    void LoadStoredPrice();
    // A box of this entry: cost x units per box.
    float BoxCost() const { return cost * static_cast<float>(maxItemsinBox); }
};

}  // namespace core

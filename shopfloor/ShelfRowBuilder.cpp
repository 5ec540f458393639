/*
 * Assembles a shelf row from its settings and computes where goods stand on it. Build creates the
 * row object with its collider and outline, then the slot layouts and the price label, and adds
 * the ShelfDetails component last, so that it can be handed pointers to all of them. If a canvas
 * is given, BuildPricePanel then makes the panel and ties it to the shelf in both directions. The
 * default layouts come from a small table of block sizes, which BlockSlots turns into positions.
 */
#include "shopfloor/ShelfRowBuilder.h"

#include <algorithm>

#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/ModalPanel.h"
#include "platform/Outline.h"
#include "platform/PictureLibrary.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "shopfloor/SetPriceElement.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/priceTag.h"

namespace shopfloor {

using platform::Color;
using platform::GameObject;
using platform::UiFactory;
using platform::Vector2;
using platform::Vector3;

namespace {

// How many slots stand along x (columns), along z (rows) and along y (layers).
struct Block {
    int columns, rows, layers;
};

// The one table behind both DefaultSlotCount and DefaultLayout, so the count and the positions
// cannot drift apart. A GridType without a case of its own falls to 4x3, so a new one with another
// shape needs its case here.
Block BlockFor(core::GridType grid) {
    switch (grid) {
        case core::GridType::Grid1:
            return {1, 1, 1};
        case core::GridType::Grid2_3x4:
            return {3, 4, 1};
        case core::GridType::Grid8_8:
        case core::GridType::Grid9_8:
            return {4, 2, 1};
        case core::GridType::Grid10:
            return {5, 2, 1};
        case core::GridType::Grid20:
            return {5, 4, 1};
        case core::GridType::Grid4:
            return {4, 1, 1};
        default:  // the 4x3 layouts
            return {4, 3, 1};
    }
}

}  // namespace

int ShelfRowBuilder::DefaultSlotCount(core::GridType grid) {
    const Block b = BlockFor(grid);
    // For example Grid20 gives 5 * 4 * 1 = 20, and Grid2_3x4 gives 3 * 4 * 1 = 12.
    return b.columns * b.rows * b.layers;
}

std::vector<Vector3> ShelfRowBuilder::BlockSlots(int columns, int rows, int layers, Vector3 spacing) {
    // Zero or negative sizes count as 1, so there is at least one slot and the product given to
    // reserve is not negative.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    layers = std::max(1, layers);
    std::vector<Vector3> out;
    out.reserve(static_cast<size_t>(columns * rows * layers));
    // Half the span between the first and last slot, to the left of the middle: 4 columns at 0.4
    // start at -0.6 and go on to -0.2, 0.2 and 0.6. A single column lands on 0. Height is not
    // centred; layers go up from 0.
    const float x0 = -spacing.x * static_cast<float>(columns - 1) / 2;
    const float z0 = -spacing.z * static_cast<float>(rows - 1) / 2;
    // The nesting sets the fill order: x runs fastest, then z, then y, so a layer is full before
    // the next begins. Units are placed by index in this order, so swapping loops would rearrange
    // the goods.
    for (int y = 0; y < layers; ++y)
        for (int z = 0; z < rows; ++z)
            for (int x = 0; x < columns; ++x)
                out.push_back({x0 + spacing.x * static_cast<float>(x), spacing.y * static_cast<float>(y),
                               z0 + spacing.z * static_cast<float>(z)});
    return out;
}

ShelfSlotLayout ShelfRowBuilder::DefaultLayout(core::GridType grid, float width, float depth) {
    const Block b = BlockFor(grid);
    // The row is cut into equal cells with a slot in the middle of each, which leaves half a cell
    // free at the ends: width 1.6 with 4 columns gives 0.4 cells and outer slots at -0.6 and 0.6.
    // The 0.3 between layers has no effect while the blocks in the table have one layer.
    const Vector3 spacing{width / static_cast<float>(b.columns), 0.3f, depth / static_cast<float>(b.rows)};
    return {grid, BlockSlots(b.columns, b.rows, b.layers, spacing)};
}

ShelfDetails& ShelfRowBuilder::Build(GameObject& parent, const ShelfRowSettings& settings) {
    platform::Engine& engine = parent.engine();
    GameObject& row = engine.CreateObject(settings.name, &parent);
    row.localPosition = settings.localPosition;
    row.localRotation = platform::Quaternion::Euler(settings.localEulerAngles);
    row.tag = ShelfDetails::kShelfTag;
    row.layer = settings.layer;
    // The box is centred so that it reaches from aimBelow under the row's origin up to size.y -
    // aimBelow. With size.y 0.5 and aimBelow 0.1 the centre is at 0.15 and the box spans -0.1 to
    // 0.4.
    row.AddComponent<platform::BoxCollider>(Vector3{0, settings.size.y / 2 - settings.aimBelow, 0}, settings.size);
    auto& outline = row.AddComponent<platform::Outline>();
    outline.SetEnabled(false);

    GameObject& layouts = engine.CreateObject("Grids", &row);
    // The fallback is the top of the aim box worked out above. A goodsHeight of 0 counts as set
    // and puts the goods at the row's origin.
    layouts.localPosition = {0, settings.goodsHeight.value_or(settings.size.y - settings.aimBelow), 0};
    std::vector<platform::Ref<GameObject>> grids;
    for (int g = 0; g < core::kGridTypeCount; ++g) {
        const auto type = static_cast<core::GridType>(g);
        GameObject& layout = engine.CreateObject(std::string(core::GridTypeText(type)), &layouts);
        // The first layout given for a type wins; a later one for the same type is ignored.
        auto it = std::find_if(settings.layouts.begin(), settings.layouts.end(),
                               [type](const ShelfSlotLayout& l) { return l.grid == type; });
        if (it != settings.layouts.end())
            for (size_t i = 0; i < it->slots.size(); ++i)
                engine.CreateObject("Slot" + std::to_string(i), &layout).localPosition = it->slots[i];
        // Added even when the layout has no slots, so that the position in the list equals the
        // GridType's number. Skipping empty ones would shift all layouts after them.
        grids.emplace_back(&layout);
    }

    GameObject& label = engine.CreateObject("PriceTag", &row);
    label.localPosition = settings.labelPosition;
    auto& text = label.AddComponent<platform::Text>(ShelfDetails::kEmptyLabelAtStart);
    text.raycastTarget = false;
    // The tag is made before the shelf it belongs to, so its shelfDetails is filled in further
    // down, once that component exists.
    auto& tag = label.AddComponent<priceTag>();

    auto& shelf = row.AddComponent<ShelfDetails>();
    shelf.Grids = std::move(grids);
    // HitBox takes the outline, not the box collider that is aimed at.
    shelf.HitBox = &outline;
    shelf.priceText = &text;
    shelf.itemRackType = settings.rackType;
    shelf.shelfPosition = settings.position;
    shelf.totalShelfs = settings.totalShelfs;
    shelf.shelfsNo = settings.shelfsNo;
    shelf.rackUniqueId = settings.rackUniqueId;
    shelf.iscart = settings.cart;
    shelf.pathtarget = settings.pathtarget;
    tag.shelfDetails = &shelf;
    // Comes last because it writes the shelf's setPriceElement; without a canvas that member is
    // left untouched.
    if (settings.panelCanvas) BuildPricePanel(*settings.panelCanvas, shelf, "SetPricePanel");
    return shelf;
}

GameObject& ShelfRowBuilder::BuildPricePanel(GameObject& canvas, ShelfDetails& shelf,
                                             const std::string& name) {
    platform::Engine& engine = canvas.engine();
    // Hidden before anything is attached, so the panel first "opens" when the shelf shows it.
    GameObject& panel = engine.CreateObject(name, &canvas);
    panel.SetActive(false);
    panel.AddComponent<platform::UiRect>().size = {900, 700};
    panel.AddComponent<platform::Image>().color = {0.12f, 0.12f, 0.16f, 0.95f};
    // While the player sets a price nothing else on the shop floor reacts.
    panel.AddComponent<platform::ModalPanel>();

    const Color white = Color::White();
    // The texts start empty, and the panel's element gets a pointer to each so that it can fill
    // them in later. The default size is 40; the name and the price are larger.
    auto label = [&](const char* id, Vector2 at, int size = 40) -> platform::Text* {
        return UiFactory::Label(panel, id, "", at, {800, 60}, size, white).GetComponent<platform::Text>();
    };
    auto& element = panel.AddComponent<SetPriceElement>();
    element.ShelfDetails = &shelf;
    element.itemNameTxt = label("ItemName", {0, 300}, 48);
    element.marketPriceTxt = label("MarketPrice", {0, 230});
    element.itemcostTxt = label("Cost", {0, 170});
    element.priceTxt = label("Price", {0, 100}, 56);
    element.profitTxt = label("Profit", {0, 30});
    // The energy a price change costs, captioned, so the number says what it is.
    UiFactory::Label(panel, "EnergyCaption", "Energy to confirm", {-130, -230}, {380, 60}, 36, white);
    UiFactory::Panel(panel, "EnergyIcon", {90, -230}, {56, 56}, white,
                     platform::PictureLibrary::SpriteName("energy"))
        .GetComponent<platform::Image>()
        ->raycastTarget = false;
    element.enrgyTxt = UiFactory::Label(panel, "Energy", "", {170, -230}, {100, 60}, 44, white)
                           .GetComponent<platform::Text>();
    element.energyReasonTxt = UiFactory::Label(panel, "EnergyReason", "", {0, -150}, {820, 40}, 28, white)
                                  .GetComponent<platform::Text>();
    // The panel's summary card repeats name, cost and price.
    GameObject& card = UiFactory::Panel(panel, "Summary", {-330, 250}, {200, 160}, {1, 1, 1, 0.1f});
    // Positions here are relative to the card, which is the parent, and not to the panel.
    element.itemNameTxt1 =
        UiFactory::Label(card, "ItemName1", "", {0, 50}, {200, 40}, 24, white).GetComponent<platform::Text>();
    element.itemcostTxt1 =
        UiFactory::Label(card, "Cost1", "", {0, 0}, {200, 40}, 24, white).GetComponent<platform::Text>();
    element.priceTxt1 =
        UiFactory::Label(card, "Price1", "", {0, -50}, {200, 40}, 24, white).GetComponent<platform::Text>();
    element.itemImg =
        UiFactory::Panel(panel, "ItemImage", {330, 250}, {160, 160}, white).GetComponent<platform::Image>();

    // The panel sets the slider's ends from the product when it opens.
    element.slider = UiFactory::Slider(panel, "PriceSlider", {0, -60}, {600, 50}, 0, 1, {0.3f, 0.3f, 0.3f, 1},
                                       {0.2f, 0.8f, 0.3f, 1})
                         .GetComponent<platform::Slider>();

    // The button callbacks run long after this function has returned, so they capture this pointer
    // by value. It points to a component on the same panel that carries the buttons; removing that
    // component alone would leave them with a dangling pointer.
    SetPriceElement* target = &element;
    element.minusButton = UiFactory::Button(panel, "MinusButton", "-", {-380, -60}, {90, 90}, [target] {
                              target->minus();
                          }).GetComponent<platform::Button>();
    element.plusButton = UiFactory::Button(panel, "PlusButton", "+", {380, -60}, {90, 90}, [target] {
                             target->Plus();
                         }).GetComponent<platform::Button>();
    UiFactory::Button(panel, "ConfirmButton", "OK", {0, -300}, {300, 90},
                      [target] { target->ReturnSetPrice(); });
    GameObject& hint = UiFactory::Panel(panel, "Hand", {380, -150}, {80, 80}, white,
                                        platform::PictureLibrary::SpriteName("hand"));
    // Starts hidden; the element keeps the pointer so that the hand can be shown later.
    hint.SetActive(false);
    element.hand = &hint;
    // Closes the loop with element.ShelfDetails set above. A second call for the same shelf makes
    // the shelf point to the newer panel, while the older panel still refers to the shelf.
    shelf.setPriceElement = &element;
    // The panel is returned still inactive.
    return panel;
}

}  // namespace shopfloor

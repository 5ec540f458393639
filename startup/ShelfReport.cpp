/*
 * Reports the shop's goods in two forms: JSON sections for WorldState and text lines for the log.
 * ShelvesSection and BoxesSection are registered during static initialisation and need no
 * ShelfReport component. The log text comes from Lines, which Print writes out when Start's timer
 * fires and again at quit. Both forms look the objects up afresh on each call and sort them by id
 * or name, so that two reports can be compared.
 */
#include "startup/ShelfReport.h"

#include <algorithm>

#include "core/ItemRacktype.h"
#include "core/ItemsName.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/WorldState.h"
#include "shopfloor/CheckIsDestoy.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/ShelfDetails.h"

namespace startup {

using platform::Log;
using Json = platform::WorldState::Json;

namespace {

Json ProductName(const core::ItemData* product) {
    return product ? Json(std::string(core::ItemsNameText(product->itemName))) : Json(nullptr);
}
// Prices to the cent, as the shelf's label shows them: a float's binary noise would make two
// dumps of one state differ in their last digits.
Json Cents(float amount) {
    return platform::Money::RoundToCents(amount);
}

// Every shelf row, stocked or empty, in identity order.
Json ShelvesSection(platform::Engine& engine) {
    std::vector<shopfloor::ShelfDetails*> shelves = engine.FindObjectsOfType<shopfloor::ShelfDetails>(true);
    // Ids are compared as text, so "10" comes before "2".
    std::sort(shelves.begin(), shelves.end(),
              [](const auto* a, const auto* b) { return a->myUniqueId < b->myUniqueId; });
    // An array from the start, so a store without shelves gives [] and not null.
    Json rows = Json::array();
    for (const shopfloor::ShelfDetails* shelf : shelves) {
        // An empty row is given no product whatever Product() would return, so its product and
        // price are both null. The count is clamped: -1 is written as 0.
        const core::ItemData* product = shelf->IsEmpty() ? nullptr : shelf->Product();
        rows.push_back({{"key", shelf->myUniqueId},
                        {"name", shelf->gameObject().name},
                        {"kind", std::string(core::ItemRacktypeText(shelf->itemRackType))},
                        {"product", ProductName(product)},
                        {"count", std::max(0, shelf->shelfData.ItemCount)},
                        {"price", product ? Cents(product->price) : Json(nullptr)}});
    }
    return rows;
}

// Every box in the store or in the hands (furniture aside), by name.
Json BoxesSection(platform::Engine& engine) {
    const shopfloor::GrabItem* hands = shopfloor::GrabItem::instance.Get();
    // Without hands this is null, which no box equals, so each box is reported as not held.
    const shopfloor::InteractableObject* held = hands ? hands->HeldBox() : nullptr;
    std::vector<Json> boxes;
    for (const auto* box : engine.FindObjectsOfType<shopfloor::InteractableObject>(true)) {
        if (box->isFurniture || box->gameObject().IsDestroyed()) continue;
        const shopfloor::ObjectCountinBox* goods = box->objectCountinBox.Get();
        // A box without a goods counter is still listed, with null product and kind and a count of
        // 0.
        const core::ItemData* product = goods ? goods->itemDataList : nullptr;
        boxes.push_back({{"name", box->gameObject().name},
                         {"product", ProductName(product)},
                         {"kind", product ? Json(std::string(core::ItemRacktypeText(product->itemRackType))) : Json()},
                         {"count", goods ? goods->itemCount : 0},
                         {"held", box == held}});
    }
    // Boxes may share a name; the stable sort leaves those in the order the engine returned them.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Json& a, const Json& b) {
        return a["name"].get<std::string>() < b["name"].get<std::string>();
    });
    return Json(boxes);
}

// These bools exist for their initialisers, whose calls register the sections. Static
// initialisation has no fixed order across source files, so Add must not rely on a static
// elsewhere being built already.
[[maybe_unused]] const bool kShelvesReported = platform::WorldState::Add("shelves", ShelvesSection);
[[maybe_unused]] const bool kBoxesReported = platform::WorldState::Add("boxes", BoxesSection);

}  // namespace

std::vector<std::string> ShelfReport::Lines(platform::Engine& engine) {
    std::vector<shopfloor::ShelfDetails*> shelves = engine.FindObjectsOfType<shopfloor::ShelfDetails>(true);
    std::sort(shelves.begin(), shelves.end(),
              [](const auto* a, const auto* b) { return a->myUniqueId < b->myUniqueId; });
    std::vector<std::string> lines;
    size_t stocked = 0;
    for (const shopfloor::ShelfDetails* shelf : shelves) {
        if (shelf->IsEmpty()) continue;
        ++stocked;
        // The name below comes from the shelf's own data and the price from the product, so a
        // stocked row without a product is still listed, with "no price".
        const core::ItemData* product = shelf->Product();
        lines.push_back("Shelf " + shelf->myUniqueId + " (" + shelf->gameObject().name +
                        "): " + std::to_string(shelf->shelfData.ItemCount) + " x " +
                        std::string(core::ItemsNameText(shelf->shelfData.myitemName)) + " at " +
                        (product ? platform::Money::Format(product->price) : "no price"));
    }
    // The count is known only after the loop, so the summary is put in at the front: "2 of 5 shelf
    // rows hold goods" when three rows are empty.
    lines.insert(lines.begin(), std::to_string(stocked) + " of " + std::to_string(shelves.size()) +
                                    " shelf rows hold goods");
    std::vector<std::string> boxes;
    for (const auto* box : engine.FindObjectsOfType<shopfloor::CheckIsDestoy>(true))
        if (!box->gameObject().IsDestroyed()) boxes.push_back(box->gameObject().name);
    std::sort(boxes.begin(), boxes.end());
    std::string left;
    for (const std::string& name : boxes) left += (left.empty() ? "" : ", ") + name;
    lines.push_back("Starter boxes in the store: " + (left.empty() ? std::string("none") : left));
    return lines;
}

void ShelfReport::Print(const char* when) {
    Log::Info("Shelves {}:", when);
    for (const std::string& line : Lines(engine())) Log::Info("  {}", line);
}

void ShelfReport::Start() {
    // A run that ends before kDelay's 3 s has only the report at quit.
    Invoke([this] { Print("after loading"); }, kDelay);
}

void ShelfReport::OnApplicationQuit() {
    Print("at the end of the run");
}

}  // namespace startup

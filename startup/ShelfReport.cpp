#include "startup/ShelfReport.h"

#include <algorithm>

#include "core/ItemsName.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "shopfloor/CheckIsDestoy.h"
#include "shopfloor/ShelfDetails.h"

namespace startup {

using platform::Log;

std::vector<std::string> ShelfReport::Lines(platform::Engine& engine) {
    std::vector<shopfloor::ShelfDetails*> shelves = engine.FindObjectsOfType<shopfloor::ShelfDetails>(true);
    std::sort(shelves.begin(), shelves.end(),
              [](const auto* a, const auto* b) { return a->myUniqueId < b->myUniqueId; });
    std::vector<std::string> lines;
    size_t stocked = 0;
    for (const shopfloor::ShelfDetails* shelf : shelves) {
        if (shelf->IsEmpty()) continue;
        ++stocked;
        const core::ItemData* product = shelf->Product();
        lines.push_back("Shelf " + shelf->myUniqueId + " (" + shelf->gameObject().name +
                        "): " + std::to_string(shelf->shelfData.ItemCount) + " x " +
                        std::string(core::ItemsNameText(shelf->shelfData.myitemName)) + " at " +
                        (product ? platform::Money::Format(product->price) : "no price"));
    }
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
    Invoke([this] { Print("after loading"); }, kDelay);
}

void ShelfReport::OnApplicationQuit() {
    Print("at the end of the run");
}

}  // namespace startup

/*
 * Fills a box with its units and keeps the number of them right. Before Start, itemCount is the
 * number wanted; MakeUnits creates children up to it, and from then on Update copies the number of
 * children back into itemCount and reports changes to PlacedItemManager.
 */
#include "shopfloor/ObjectCountinBox.h"

#include "core/ItemsName.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ItemDetail.h"
#include "shopfloor/PlacedItemManager.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;

GameObject* ObjectCountinBox::FirstUnit() const {
    return itemCount > 0 ? gameObject().Child(0) : nullptr;
}

// Until cancount is set this does nothing: counting a box meant for 6 before its units exist would
// give 0, and MakeUnits would then make none.
void ObjectCountinBox::Recount() {
    if (!cancount) return;
    const int before = itemCount;
    itemCount = static_cast<int>(gameObject().ChildCount());
    if (itemCount != before) PlacedItemManager::BoxesChanged();
}

void ObjectCountinBox::ArrangeUnits() {
    if (_GridLayout3D) _GridLayout3D->ArrangeSoon();
}

GameObject& ObjectCountinBox::Box() const {
    auto* box = gameObject().GetComponentInParent<InteractableObject>();
    return box ? box->gameObject() : gameObject();
}

void ObjectCountinBox::Start() {
    if (!itemDataList) {
        // A box that knows no product cannot be unpacked or priced: it goes.
        Log::Warning("Box {} holds no product and is removed", Box().name);
        engine().Destroy(&Box());
        return;
    }
    if (itemCount < 0) {
        Log::Warning("Box {} of {} counted {} units; it holds none", Box().name,
                     core::ItemsNameText(itemDataList->itemName), itemCount);
        itemCount = 0;
    }
    MakeUnits();
    cancount = true;
    Recount();
}

// Tops up rather than rebuilds: with itemCount 6 and 2 children there, 4 are made. Surplus
// children are kept, and Recount in Start then raises itemCount to include them.
void ObjectCountinBox::MakeUnits() {
    GameObject& self = gameObject();
    const platform::Quaternion pose = platform::Quaternion::Euler(myRotaion);
    while (static_cast<int>(self.ChildCount()) < itemCount) {
        GameObject* unit = engine().Instantiate(itemDataList->itemPrefab, &self);
        if (!unit) {
            Log::Error("Box {}: no unit template \"{}\" for {}; it holds {} units", Box().name,
                       itemDataList->itemPrefab, core::ItemsNameText(itemDataList->itemName),
                       self.ChildCount());
            // The count drops to the units that exist, so the box does not claim goods it lacks.
            itemCount = static_cast<int>(self.ChildCount());
            break;
        }
        if (auto* detail = unit->GetComponent<ItemDetail>()) detail->ItemData = itemDataList;
        unit->localScale = scale;
    }
    for (int i = 0; i < itemCount && i < static_cast<int>(self.ChildCount()); ++i)
        self.Child(static_cast<size_t>(i))->localRotation = pose;
}

void ObjectCountinBox::Update() {
    Recount();
}

}  // namespace shopfloor

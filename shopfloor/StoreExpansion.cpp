#include "shopfloor/StoreExpansion.h"

#include <algorithm>

#include "core/LevelData.h"
#include "core/StoredValue.h"
#include "platform/Prefs.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/RackPlacementController.h"
#include "shopfloor/RackSaveManager.h"

namespace shopfloor {

platform::Ref<StoreExpansion> StoreExpansion::Instance;

int StoreExpansion::StartingSteps() {
    if (!platform::Prefs::Current().HasKey("StartGame")) return 0;
    return core::StoredValue::Int("expensionCount", 0, 0, core::kExpansionSteps);
}

void StoreExpansion::Apply(int steps) {
    steps_ = std::clamp(steps, 0, core::kExpansionSteps);
    for (Part& part : parts)
        if (part.object) part.object->SetActive(part.block.StandsAt(steps_));
    const StoreBounds bounds = BoundsAt(steps_);
    if (auto* placed = PlacedItemManager::Instance.Get()) placed->bounds = bounds;
    if (auto* racks = RackSaveManager::Instance.Get()) racks->bounds = bounds;
    // A piece may stand on the new floor as soon as it is bought.
    if (auto* placement = RackPlacementController::Instance.Get()) placement->floor = bounds;
}

StoreBounds StoreExpansion::BoundsAt(int steps) const {
    StoreBounds bounds;
    if (!layout.FirstOf(startup::StoreBlockKind::Floor)) return bounds;
    const platform::Bounds floor = layout.FloorAt(steps);
    // Half a metre in from the floor's edge, so what is put back stands clear of the walls.
    const platform::Vector3 lo = floor.Min(), hi = floor.Max();
    bounds.min = {lo.x + 0.5f, 0, lo.z + 0.5f};
    bounds.max = {hi.x - 0.5f, 4, hi.z - 0.5f};
    return bounds;
}

void StoreExpansion::Awake() {
    Instance = this;
}

void StoreExpansion::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

}  // namespace shopfloor

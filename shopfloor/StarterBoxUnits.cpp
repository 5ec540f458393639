/*
 * Awake puts the stored unit count into the box's goods, and LateUpdate writes the count back when
 * a recount differs from the last stored value.
 */
#include "shopfloor/StarterBoxUnits.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ObjectCountinBox.h"

namespace shopfloor {

ObjectCountinBox* StarterBoxUnits::Goods() const {
    auto* box = gameObject().GetComponent<InteractableObject>();
    return box ? box->objectCountinBox.Get() : nullptr;
}

void StarterBoxUnits::Awake() {
    ObjectCountinBox* goods = Goods();
    if (value.empty() || !goods) {
        platform::Log::Error("Starter box {} has no name for its unit count or no goods; its count is not kept",
                             gameObject().name);
        return;
    }
    platform::Prefs& prefs = platform::Prefs::Current();
    // Leaves stored_ at -1, so the first recount differs from it and is saved.
    if (!prefs.HasKey(Key())) return;
    const int stored = prefs.GetInt(Key(), goods->itemCount);
    // Units taken back from a shelf can fill the box up to its capacity, never beyond.
    const int kept = std::clamp(stored, 0, goods->maxCount);
    if (kept != stored) platform::Log::Warning("Starter box {}: stored count {} repaired to {}", value, stored, kept);
    goods->itemCount = kept;
    // Remembers the raw value, not the repaired one. After 30 is cut to 24, LateUpdate sees a
    // difference and writes the 24 back.
    stored_ = stored;
}

void StarterBoxUnits::LateUpdate() {
    ObjectCountinBox* goods = Goods();
    if (value.empty() || !goods || !goods->cancount) return;
    goods->Recount();
    if (goods->itemCount == stored_) return;
    stored_ = goods->itemCount;
    platform::Prefs::Current().SetInt(Key(), stored_);
}

}  // namespace shopfloor

/*
 * Enters the object in the placed-item manager's register on enabling and takes it out on
 * destruction, if a manager exists.
 */
#include "shopfloor/TrackableObject.h"

#include "shopfloor/PlacedItemManager.h"

namespace shopfloor {

void TrackableObject::OnEnable() {
    if (auto* manager = PlacedItemManager::Instance.Get()) manager->Register(*this);
}

void TrackableObject::OnDestroy() {
    if (auto* manager = PlacedItemManager::Instance.Get()) manager->Unregister(*this);
}

}  // namespace shopfloor

/*
 * Records which customer holds a place, and counts the place as free once that customer is gone or
 * inactive, even if Release was not called.
 */
#include "customers/CheckOutPoint.h"

#include "customers/NPC_Controller.h"

namespace customers {

void CheckOutPoint::Claim(NPC_Controller& npc) {
    isOccupied = true;
    occupant = &npc;
}

void CheckOutPoint::Release() {
    isOccupied = false;
    occupant.Reset();
}

bool CheckOutPoint::HeldBy(const NPC_Controller& npc) const {
    return isOccupied && occupant.Get() == &npc;
}

bool CheckOutPoint::IsFree() const {
    return !isOccupied || !occupant || !occupant->gameObject().ActiveInHierarchy();
}

}  // namespace customers

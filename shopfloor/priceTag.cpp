/*
 * Stamps its object with the price tag on waking, replacing whatever tag it had.
 */
#include "shopfloor/priceTag.h"

#include "platform/GameObject.h"
#include "shopfloor/ShelfDetails.h"

namespace shopfloor {

void priceTag::Awake() {
    gameObject().tag = kTag;
}

}  // namespace shopfloor

#pragma once
// Entries of a customer's shopping list: a product and its units. The full list (itemsToBuy)
// is what the checkout bills; the working copy (tempItemsToBuy) holds the entries still to pick.
#include "core/ItemsName.h"

namespace customers {

struct itemsToBuy {
    core::itemsName itemName = core::itemsName::Teddy_Bears;
    int unitCount = 0;
};

struct tempItemsToBuy {
    core::itemsName itemName = core::itemsName::Teddy_Bears;
    int unitCount = 0;
};

}  // namespace customers

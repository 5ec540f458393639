#pragma once
// Entries of a customer's shopping list: a product and its units. The full list (itemsToBuy)
// is what the customer means to buy, its picked entries what the checkout bills; the working copy (tempItemsToBuy) holds the entries still to pick.
#include "core/ItemsName.h"

namespace customers {

struct itemsToBuy {
    core::itemsName itemName = core::itemsName::Teddy_Bears;
    int unitCount = 0;
    // Taken from its shelf: unitCount is then what the customer carries of it.
    bool picked = false;
};

struct tempItemsToBuy {
    core::itemsName itemName = core::itemsName::Teddy_Bears;
    int unitCount = 0;
};

}  // namespace customers

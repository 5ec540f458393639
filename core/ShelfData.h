#pragma once
// A shelf's persistent content: which product and how many units. The catalogue entry is
// re-bound from myitemName whenever a shelf loads, so only the count and the product carry
// from one run to the next.
#include "core/ItemData.h"
#include "core/ItemsName.h"

namespace core {

struct ShelfData {
    ItemData* itemData = nullptr;
    int ItemCount = 0;
    itemsName myitemName = itemsName::Teddy_Bears;
};

}  // namespace core

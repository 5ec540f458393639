#pragma once
// The shop-wide stock lists customers choose from: shelves register when they take their first
// unit, and the game manager asks whether some listed shelf has run empty. The stock manager
// derives from this and publishes itself when it wakes.
#include "core/PublishedPart.h"

namespace shopfloor {
class ShelfDetails;
}

namespace customers {

class ShopStock : public core::PublishedPart<ShopStock> {
public:
    static constexpr const char* kPartName = "shop stock lists";

    // A non-cart shelf that has just taken its first unit.
    virtual void RegisterStockedShelf(shopfloor::ShelfDetails& shelf) = 0;
    // Some shelf of the shop's list has a content record with no unit left.
    virtual bool EmptyShelfInShop() const = 0;
    // Goods went onto or off shelves: the summary customers choose from is counted again.
    virtual void CheckAvailableItemsInShop() = 0;
};

}  // namespace customers

#pragma once
// The shop's stock summary, which customers choose their shopping lists from: every shelf row
// in the store except the cotton candy cart's, the rows that hold goods right now, and the
// units of each product on all rows (the cart's included). It sits on the shop entrance's
// trigger volume ("ItemCheck"), so a customer entering that volume finds it there. It also sells
// the clean-up of empty boxes for energy.
#include <string>
#include <vector>

#include "core/ItemsName.h"
#include "customers/ShopStock.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "shopfloor/ShelfDetails.h"

namespace customers {

class Shop_Items_Manger : public ShopStock {
public:
    template <typename T>
    using Ref = platform::Ref<T>;

    static Ref<Shop_Items_Manger> Instance;

    static constexpr const char* kEntranceTag = "ItemCheck";
    static constexpr int kDiscardEnergy = 10;
    static constexpr float kStartDelay = 3.1f;
    static constexpr const char* kNoEmptyBox = "No Empty Box Available in the Shop";

    std::vector<Ref<shopfloor::ShelfDetails>> shelfDetails;
    std::vector<Ref<shopfloor::ShelfDetails>> shelfDetailsForUnits;
    std::vector<int> itemsCount = std::vector<int>(core::kItemsNameCount, 0);
    Ref<platform::GameObject> discardEmptyBoxPanel;
    Ref<platform::Text> discardEmptyBoxTetx;
    Ref<platform::GameObject> purchasingPanel;

    // Rebuilds the summary from every shelf row in the scene.
    void CheckAvailableItemsInShop() override;
    // A row that has just taken its first unit joins both lists at once (never the cart's).
    void RegisterStockedShelf(shopfloor::ShelfDetails& shelf) override;
    bool EmptyShelfInShop() const override;
    // The rows customers buy from, gone ones left out.
    std::vector<shopfloor::ShelfDetails*> StockedShelves() const;
    bool AnyGoods() const;
    // Drops rows that are gone, or that the summary lists as stocked but that hold nothing now.
    void DropMissingShelves();
    void DropEmptyStockedShelves();
    // The paid clean-up: every box lying in the store with no goods in it, for 10 energy; the
    // box in the player's hands is never taken.
    void DiscardEmptyBoxes();
    void HideshelfOutlines() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine StartUp();
};

}  // namespace customers

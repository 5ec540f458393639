#pragma once
// One entry of the product shop's list (a product or a piece of furniture): its name, unit cost,
// units per box and line price, the locks that keep it from being ordered (licence not owned, no
// shelf of the product's fixture kind in the store, cotton candy station locked), and its own
// amount selector of 1 to 10 boxes. Adding to the cart goes through the cart (supply).
#include <string>

#include "core/ItemData.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace supply {
class CartItemDeatil;
}

namespace core {

class ProductDetailUi : public platform::Component {
public:
    static constexpr int kMaxBoxes = 10;

    const ItemData* myItemData = nullptr;
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Text> unitPriceTxt;
    platform::Ref<platform::Text> countTxt;
    platform::Ref<platform::Text> maxItemsInBox;
    platform::Ref<platform::Text> totalPricetext;
    platform::Ref<platform::Text> displayText;  // the fixture kind's short label
    platform::Ref<platform::Image> productImage;
    platform::Ref<platform::Image> rackImage;
    bool isFurniture = false;
    bool isDecorItem = false;
    platform::Ref<platform::GameObject> lockItem;
    platform::Ref<platform::GameObject> lockItemrackNotAvailable;
    platform::Ref<platform::GameObject> lockcotoncandyNotAvailable;
    platform::Ref<platform::Button> btn;
    int orderAmount = 1;
    bool isAlreadyInCart = false;
    platform::Ref<supply::CartItemDeatil> obj;

    // Shows the entry's name ("Teddy Bears", or a furniture piece's own name), unit cost, units
    // per box, fixture label and the price of one box; the amount starts at 1.
    void SetItem(const ItemData* item);
    // Exactly one reason, or none, keeps the entry from being ordered.
    void SetLocks(bool licenceLocked, bool rackMissing);

    bool LicenceLocked() const { return lockItem && lockItem->ActiveSelf(); }
    bool RackMissing() const { return lockItemrackNotAvailable && lockItemrackNotAvailable->ActiveSelf(); }

    // The amount buttons and the add-to-cart button (the cart's rules decide).
    void Add();
    void Minus();
    void AddToCart();
    // The cotton candy lock shows on cart-station goods while the station is locked.
    void checkisUnlockCandy(bool candyUnlocked);
    // The box count and the line price of orderAmount boxes.
    void RedrawAmount();
    // Every "_" as a blank; null or empty text as it is.
    static std::string FormatText(const std::string& text);

    void OnEnable() override;
};

}  // namespace core

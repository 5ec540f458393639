#pragma once
// One entry of the product shop's list. Only what the game manager lays out lives here so far:
// the product, its name and unit cost, and the two locks (licence not owned, no shelf of the
// product's fixture kind in the store). Amounts, the cart and the shop's tabs come with the shop.
#include "core/ItemData.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace core {

class ProductDetailUi : public platform::Component {
public:
    const ItemData* myItemData = nullptr;
    platform::Ref<platform::Text> nameText;
    platform::Ref<platform::Text> unitPriceTxt;
    platform::Ref<platform::Text> displayText;    // the fixture kind's short label
    platform::Ref<platform::Image> productImage;  // the product's picture
    platform::Ref<platform::Image> rackImage;     // the fixture kind's picture
    platform::Ref<platform::GameObject> lockItem;
    platform::Ref<platform::GameObject> lockItemrackNotAvailable;
    platform::Ref<platform::Button> btn;

    // Shows the entry's name ("Teddy Bears", or a furniture piece's own name), unit cost,
    // fixture label and pictures.
    void SetItem(const ItemData* item);
    // Exactly one reason, or none, keeps the entry from being ordered.
    void SetLocks(bool licenceLocked, bool rackMissing);

    bool LicenceLocked() const { return lockItem && lockItem->ActiveSelf(); }
    bool RackMissing() const { return lockItemrackNotAvailable && lockItemrackNotAvailable->ActiveSelf(); }
};

}  // namespace core

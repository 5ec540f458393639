/*
 * Fills the panel's widgets from the product in a box, skipping any widget that is not set. A box
 * without a product leaves the texts and images as they were.
 */
#include "shopfloor/BoxDetailsGUI.h"

#include <algorithm>

#include "core/ItemRacktype.h"
#include "core/ItemsName.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace shopfloor {

// Furniture carries its own name; other goods use their item name with underscores turned into
// spaces, so "A_B" reads "A B".
std::string BoxDetailsGUI::ProductName(const core::ItemData& product) {
    if (product.isFurniture) return product.myName;
    std::string name(core::ItemsNameText(product.itemName));
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

void BoxDetailsGUI::Show(ObjectCountinBox& goods) {
    obj = &goods;
    const core::ItemData* product = goods.itemDataList;
    if (!product) {
        platform::Log::Warning("Box details: the box holds no product");
        return;
    }
    if (nameT) nameT->text = ProductName(*product);
    // Decorations show no fixture kind, so both rack widgets are hidden, and shown again for the
    // next ordinary product.
    const bool decoration = product->isDecorItem;
    if (rackImage) rackImage->gameObject().SetActive(!decoration);
    if (displayText) {
        displayText->gameObject().SetActive(!decoration);
        if (!decoration) displayText->text = core::ShortLabel(product->itemRackType);
    }
    if (ItemCount) ItemCount->text = std::to_string(goods.itemCount);
    if (itemImage) itemImage->sprite = product->ItemImage;
    if (rackImage) rackImage->sprite = product->rackImage;
}

}  // namespace shopfloor

#include "core/ProductDetailUi.h"

#include "platform/Money.h"

namespace core {

void ProductDetailUi::SetItem(const ItemData* item) {
    myItemData = item;
    if (!item) return;
    if (nameText) nameText->text = item->isFurniture ? item->myName : DisplayName(item->itemName);
    if (unitPriceTxt) unitPriceTxt->text = platform::Money::Format(item->cost);
    if (displayText) displayText->text = item->isDecorItem ? "" : ShortLabel(item->itemRackType);
    if (productImage) productImage->sprite = item->ItemImage;
    if (rackImage) {
        rackImage->sprite = item->rackImage;
        rackImage->gameObject().SetActive(!item->isDecorItem);
    }
}

void ProductDetailUi::SetLocks(bool licenceLocked, bool rackMissing) {
    if (lockItem) lockItem->SetActive(licenceLocked);
    if (lockItemrackNotAvailable) lockItemrackNotAvailable->SetActive(!licenceLocked && rackMissing);
}

}  // namespace core

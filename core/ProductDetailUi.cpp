/*
 * Fills one shop card from its catalogue item and hands its button presses to the cart. SetItem
 * has to run first: the line price and the cotton candy lock both read the item it stores. Add,
 * Minus and AddToCart pass the card itself, so the cart can work on its amount and redraw it.
 */
#include "core/ProductDetailUi.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Prefs.h"
#include "supply/CartManager.h"

namespace core {

// A null item is stored but changes nothing on the card; RedrawAmount and the locks then test for
// it.
void ProductDetailUi::SetItem(const ItemData* item) {
    myItemData = item;
    if (!item) return;
    isFurniture = item->isFurniture;
    isDecorItem = item->isDecorItem;
    if (nameText) nameText->text = item->isFurniture ? item->myName : DisplayName(item->itemName);
    if (unitPriceTxt) unitPriceTxt->text = platform::Money::Format(item->cost);
    if (maxItemsInBox) maxItemsInBox->text = std::to_string(item->maxItemsinBox);
    if (displayText) displayText->text = item->isDecorItem ? "" : ShortLabel(item->itemRackType);
    if (productImage) productImage->sprite = item->ItemImage;
    if (rackImage) rackImage->sprite = item->rackImage;
    orderAmount = 1;
    RedrawAmount();
    // Each entry's buttons carry the item's name, so a script (or a test) can press the one it means.
    std::string id = item->isFurniture ? item->myName : std::string(ItemsNameText(item->itemName));
    // An id of "Teddy Bears" gives "ProductCard_TeddyBears".
    std::erase(id, ' ');
    gameObject().name = "ProductCard_" + id;
    if (btn) btn->gameObject().name = "AddToCart_" + id;
    for (const char* part : {"AmountPlus", "AmountMinus"})
        if (platform::GameObject* button = gameObject().Find(std::string(part) + "Btn"))
            button->name = std::string(part) + "_" + id;
}

// The licence lock wins: with both true, the shelf lock stays off, so the two never cover the card
// together.
void ProductDetailUi::SetLocks(bool licenceLocked, bool rackMissing) {
    if (lockItem) lockItem->SetActive(licenceLocked);
    if (lockItemrackNotAvailable) lockItemrackNotAvailable->SetActive(!licenceLocked && rackMissing);
}

void ProductDetailUi::RedrawAmount() {
    if (countTxt) countTxt->text = std::to_string(orderAmount);
    // At a box cost of 12, three boxes show the price of 36.
    if (totalPricetext && myItemData)
        totalPricetext->text = platform::Money::Format(myItemData->BoxCost() * static_cast<float>(orderAmount));
}

std::string ProductDetailUi::FormatText(const std::string& text) {
    std::string out = text;
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

void ProductDetailUi::checkisUnlockCandy(bool candyUnlocked) {
    if (lockcotoncandyNotAvailable)
        lockcotoncandyNotAvailable->SetActive(myItemData && myItemData->iscartItem && !candyUnlocked);
}

void ProductDetailUi::OnEnable() {
    // Read again at each enabling, so an unlock made while the card was hidden shows; just the
    // value 1 counts as unlocked.
    checkisUnlockCandy(platform::Prefs::Current().GetInt("isCottonCandyUnlocked") == 1);
}

void ProductDetailUi::Add() {
    if (auto* cart = supply::CartManager::Instance.Get()) cart->EntryAdd(*this);
}

void ProductDetailUi::Minus() {
    if (auto* cart = supply::CartManager::Instance.Get()) cart->EntryMinus(*this);
}

void ProductDetailUi::AddToCart() {
    if (auto* cart = supply::CartManager::Instance.Get())
        cart->AddToCart(*this);
    else
        platform::Log::Warning("ProductDetailUi: no cart in the scene to add {} to",
                               myItemData ? myItemData->myName : "an entry");
}

}  // namespace core

/*
 * Keeps one cart line's box count, price and text in step and passes changes on to CartManager for
 * a new total. UpdateStatus takes the amount from the shop entry, while Add and Minus change it
 * here; Redraw comes first because the manager sums the prices stored on the lines.
 */
#include "supply/CartItemDeatil.h"

#include <algorithm>

#include "platform/Money.h"
#include "supply/CartManager.h"

namespace supply {

void CartItemDeatil::Redraw() {
    totalPrice = myItemData ? myItemData->BoxCost() * static_cast<float>(cartOrderAmount) : 0;
    if (nameText && myItemData)
        nameText->text =
            myItemData->isFurniture ? myItemData->myName : FormatText(DisplayName(myItemData->itemName));
    if (productImage && myItemData) productImage->sprite = myItemData->ItemImage;
    if (countTxt) countTxt->text = std::to_string(cartOrderAmount);
    if (totalPricetext) totalPricetext->text = platform::Money::Format(totalPrice);
}

void CartItemDeatil::UpdateStatus() {
    core::ProductDetailUi* entry = productDetailUi.Get();
    const int asked = entry ? entry->orderAmount : 1;
    // The entry's amount is added to what the line holds: 3 more on 8 gives 10, not 11.
    cartOrderAmount = CartManager::TutorialRunning() ? 1 : std::min(asked + cartOrderAmount, kMaxBoxes);
    if (entry) myItemData = entry->myItemData;
    Redraw();
    if (auto* cart = CartManager::Instance.Get()) cart->UpdateTotalPrice();
}

void CartItemDeatil::Add() {
    if (CartManager::TutorialRunning()) return;
    CartManager::PlayClick();
    if (cartOrderAmount < kMaxBoxes) ++cartOrderAmount;
    Redraw();
    if (auto* cart = CartManager::Instance.Get()) cart->UpdateTotalPrice();
}

void CartItemDeatil::Minus() {
    if (CartManager::TutorialRunning()) return;
    CartManager::PlayClick();
    CartManager* cart = CartManager::Instance.Get();
    if (cartOrderAmount > 1) {
        --cartOrderAmount;
        Redraw();
    } else if (cart) {
        // This destroys the line's own object, so only the local cart pointer is used afterwards.
        cart->RemoveLine(*this);
    }
    if (cart) cart->UpdateTotalPrice();
}

}  // namespace supply

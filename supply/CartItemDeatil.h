#pragma once
// One line of the cart: the shop entry it came from, its product, 1 to 10 boxes and its price
// (cost x boxes x units per box), with buttons to add and take away a box.
#include <string>

#include "core/ItemData.h"
#include "core/ProductDetailUi.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace supply {

class CartItemDeatil : public platform::Component {
public:
    platform::Ref<core::ProductDetailUi> productDetailUi;
    const core::ItemData* myItemData = nullptr;
    platform::Ref<platform::Text> nameText, countTxt, totalPricetext;
    platform::Ref<platform::Image> productImage;  // the product's picture
    int cartOrderAmount = 0;
    float totalPrice = 0;

    // One box more, up to 10 (not during the tutorial).
    void Add();
    // One box less; the last box takes the line out of the cart.
    void Minus();
    // Takes the entry's amount onto the line (capped at 10; one box in the tutorial), copies
    // its product and redraws; the cart's total follows.
    void UpdateStatus();
    static std::string FormatText(const std::string& text) { return core::ProductDetailUi::FormatText(text); }

    // The line's name, count and price as they are now.
    void Redraw();
};

}  // namespace supply

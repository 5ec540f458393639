#include "core/ItemData.h"

#include "platform/Prefs.h"

namespace core {

void ItemData::UpdateProfit() {
    profit = price - cost;
    platform::Prefs::Current().SetFloat(PriceKey(itemName), price);
}

void ItemData::LoadStoredPrice() {
    auto& prefs = platform::Prefs::Current();
    const std::string key = PriceKey(itemName);
    if (prefs.HasKey(key)) price = prefs.GetFloat(key, price);
}

}  // namespace core

/*
 * Recomputes an entry's profit and moves its price to and from the settings store.
 */
#include "core/ItemData.h"

#include "core/StoredValue.h"
#include "platform/Prefs.h"

namespace core {

void ItemData::UpdateProfit() {
    profit = price - cost;
    platform::Prefs::Current().SetFloat(PriceKey(itemName), price);
}

// Leaves profit as it was; UpdateProfit recomputes it.
void ItemData::LoadStoredPrice() {
    auto& prefs = platform::Prefs::Current();
    const std::string key = PriceKey(itemName);
    if (prefs.HasKey(key)) price = StoredValue::Float(key, price, -StoredValue::kMaxMoney, StoredValue::kMaxMoney);
}

}  // namespace core

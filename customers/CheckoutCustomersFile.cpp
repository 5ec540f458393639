/*
 * Turns the saved customers into JSON text and back; it handles text and leaves the file itself to
 * the caller. ToText writes the list under one key. FromText parses the text, fills one record at
 * a time and passes it to Check, which either gives a reason to drop it or mends it in place.
 * Survivors are kept in file order until the limit is reached.
 */
#include "customers/CheckoutCustomersFile.h"

#include <cmath>
#include <set>

#include "customers/CustomerLook.h"
#include "platform/Log.h"

namespace customers {

using platform::Log;
using platform::OrderedJson;

namespace {

// Shared by writer and reader: with another name here, files saved before would restore nobody.
constexpr const char* kListKey = "customers";

// NaN fails every comparison, so a limit test alone would let it through.
bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// Counts pieces, not entries: 2 of one product and 3 of another give 5.
int CustomerData::Units() const {
    int units = 0;
    for (const SavedGoods& goods : itemToBuy) units += goods.unitCount;
    return units;
}

std::string CheckoutCustomersFile::ToText(const std::vector<CustomerData>& customers) {
    OrderedJson document = OrderedJson::object();
    document[kListKey] = platform::jsonrecord::ToValue(customers);
    return platform::jsonrecord::Dump(document, 4);
}

// Rejections come first, so a record is changed only once its goods and position have passed.
std::string CheckoutCustomersFile::Check(CustomerData& record) {
    if (record.itemToBuy.empty()) return "it carries nothing";
    std::set<core::itemsName> seen;
    for (const SavedGoods& goods : record.itemToBuy) {
        // An enum filled from a file can hold any number, so it is checked as an int.
        const int value = static_cast<int>(goods.itemName);
        // A cotton candy is carried too: one taken at the cart is paid for at the counter.
        if (value < 0 || value >= core::kItemsNameCount) return "a product the store does not sell";
        if (goods.unitCount < 1 || goods.unitCount > kMaxUnitsPerEntry) return "a count out of range";
        if (!seen.insert(goods.itemName).second) return "a product listed twice";
    }
    // The limit holds for each axis by itself: (100, 0, 100) passes.
    const SavedPosition& p = record.position;
    if (!Finite(p.x) || !Finite(p.y) || !Finite(p.z) || std::fabs(p.x) > kMaxDistance ||
        std::fabs(p.y) > kMaxDistance || std::fabs(p.z) > kMaxDistance)
        return "a position outside the store";
    SavedRotation& r = record.rotaion;
    const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    // Finite parts can still overflow when squared, hence the test on the length. A rotation of
    // (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    if (!Finite(r.x) || !Finite(r.y) || !Finite(r.z) || !Finite(r.w) || !std::isfinite(length) || length < 1e-6f)
        r = SavedRotation{};
    else
        r = {r.x / length, r.y / length, r.z / length, r.w / length};
    // A look the content does not have is mended to one it has (the first, for a value below it).
    const CustomerLooksContent& looks = CustomerLooksContent::Current();
    auto within = [](int& value, size_t count) {
        if (value < 0 || static_cast<size_t>(value) >= count) value = 0;
    };
    within(record.randomobj, looks.avatars.size());
    within(record.textureIndex, looks.textures.size());
    within(record.randomMat, looks.materials.size());
    within(record.randomShoes, looks.shoes.size());
    within(record.randomHair, looks.hairs.size() + 1);  // the last is no hair, on the men's model
    for (int* roll : {&record.randomBaerd, &record.randomheadPhones, &record.randomsunGlass})
        within(*roll, CustomerLook::kExtraRolls);
    // Rebuilt from the goods rather than believed: three entries give 3, whatever the file said.
    record.currentPickupIndex = static_cast<int>(record.itemToBuy.size());
    record.hairIndex = 0;
    record.checkoutQueueIndex = 0;
    return {};
}

std::vector<CustomerData> CheckoutCustomersFile::FromText(std::string_view text, int maxRecords, int* dropped) {
    std::vector<CustomerData> out;
    // Cleared before the first return, so the caller never reads an old count.
    if (dropped) *dropped = 0;
    std::optional<OrderedJson> document = platform::jsonrecord::ParseObject(text, kFileName);
    if (!document) return out;
    auto list = document->find(kListKey);
    if (list == document->end() || !list->is_array()) {
        Log::Warning("{} holds no list of customers; nobody is restored", kFileName);
        return out;
    }
    int index = 0;
    for (const OrderedJson& item : *list) {
        const int at = index++;
        // Counts kept records, so a dropped one takes no place. With a limit of 2 and five
        // records, the second bad, records 0 and 2 are kept; at 3 the remaining 2 are dropped,
        // making 3.
        if (static_cast<int>(out.size()) >= maxRecords) {
            const int rest = static_cast<int>(list->size()) - at;
            Log::Warning("{}: {} more customer(s) than the queue has places are not restored", kFileName, rest);
            if (dropped) *dropped += rest;
            break;
        }
        CustomerData record;
        std::string why = item.is_object() ? "" : "not a record";
        if (why.empty()) {
            platform::jsonrecord::FromValue(item, record);
            why = Check(record);
        }
        if (!why.empty()) {
            Log::Warning("{}: customer {} is not restored: {}", kFileName, at, why);
            if (dropped) ++*dropped;
            continue;
        }
        out.push_back(std::move(record));
    }
    return out;
}

}  // namespace customers

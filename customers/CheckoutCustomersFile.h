#pragma once
// "checkout_customers.json": the customers inside the store who carry goods they have not paid
// for, written when the app is paused or quits and read at the next start. Every member of a
// record is written, in a fixed order; a file read back is outside input, so each record is
// checked and a bad one dropped, and no more records are taken than the queue has places.
#include <string>
#include <string_view>
#include <vector>

#include "core/ItemsName.h"
#include "platform/JsonRecord.h"

namespace customers {

struct SavedGoods {
    core::itemsName itemName = core::itemsName::Teddy_Bears;
    int unitCount = 0;
};
TOYSTORE_JSON_RECORD(SavedGoods, itemName, unitCount)

struct SavedPosition {
    float x = 0, y = 0, z = 0;
};
TOYSTORE_JSON_RECORD(SavedPosition, x, y, z)

struct SavedRotation {
    float x = 0, y = 0, z = 0, w = 1;
};
TOYSTORE_JSON_RECORD(SavedRotation, x, y, z, w)

struct CustomerData {
    int randomobj = 0;     // 1 for the men's model
    int textureIndex = 0;  // the outfit
    int hairIndex = 0;
    std::vector<SavedGoods> itemToBuy;  // what it carries, entry by entry
    SavedPosition position;
    SavedRotation rotaion;
    int checkoutQueueIndex = 0;
    int currentPickupIndex = 0;
    int randomMat = 0;
    bool isInShop = false;
    bool canCheckOut = false;
    bool onlyOnce = false;
    bool isCheckOutpoint = false;
    int randomHair = 0;
    int randomShoes = 0;
    int randomBaerd = 0;
    int randomheadPhones = 0;
    int randomsunGlass = 0;

    int Units() const;
};
TOYSTORE_JSON_RECORD(CustomerData, randomobj, textureIndex, hairIndex, itemToBuy, position, rotaion,
                     checkoutQueueIndex, currentPickupIndex, randomMat, isInShop, canCheckOut, onlyOnce,
                     isCheckOutpoint, randomHair, randomShoes, randomBaerd, randomheadPhones, randomsunGlass)

class CheckoutCustomersFile {
public:
    static constexpr const char* kFileName = "checkout_customers.json";
    // More of one product than a customer could ever carry is damage, not a basket.
    static constexpr int kMaxUnitsPerEntry = 100;
    // Farther from the store's origin than any store reaches.
    static constexpr float kMaxDistance = 100;

    static std::string ToText(const std::vector<CustomerData>& customers);
    // The sound records of the text, at most maxRecords of them, in file order. Each record
    // dropped is named once in the log and counted in *dropped; text that is no document at
    // all gives none (and counts nothing).
    static std::vector<CustomerData> FromText(std::string_view text, int maxRecords, int* dropped = nullptr);
    // Why the record cannot be restored; empty when it can. The rotation is made whole (a
    // quaternion of length 0 faces ahead) and the look's numbers put in range, as they only
    // change how the customer looks.
    static std::string Check(CustomerData& record);
};

}  // namespace customers

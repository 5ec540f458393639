#pragma once
// One delivery order as it is saved: a record per order file, {"myOrderDetail": {...}}, and the
// holder the queue keeps in memory with the moment the order's countdown began.
#include <optional>
#include <string>
#include <vector>

#include "core/ItemData.h"
#include "core/ItemsName.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace supply {

struct OrderDeatils {
    bool isFurniture = false;
    int orderNo = 0;
    core::itemsName orderName = core::itemsName::Teddy_Bears;
    std::string orderRackName;
    int itemsCount = 0;
    std::string orderTime;  // purchase time, ISO 8601 local time with fraction and offset
    float fixedTimeOnLine = 0;
    bool isTimeSet = false;  // always false in the file
    int requiredEnergy = 0;
};
TOYSTORE_JSON_RECORD(OrderDeatils, isFurniture, orderNo, orderName, orderRackName, itemsCount, orderTime,
                     fixedTimeOnLine, isTimeSet, requiredEnergy)

struct OrderFile {
    OrderDeatils myOrderDetail;
};
TOYSTORE_JSON_RECORD(OrderFile, myOrderDetail)

// One queued order: the record, where its file is, and when its countdown began.
struct OrderDetailSo {
    std::optional<OrderDeatils> myOrderDetail;
    std::string path;
    platform::DateTime countdownStart;
    // From a saved timeline: the moment this order's countdown starts, whatever happened to the
    // orders before it (one whose file could not be read takes no time from the rest).
    std::optional<platform::DateTime> notBefore;

    int OrderNo() const { return myOrderDetail ? myOrderDetail->orderNo : 0; }
};

// Fewest and most boxes on one order.
inline constexpr int kMinBoxes = 1;
inline constexpr int kMaxBoxes = 10;

// "2025-03-07T14:05:09.0000000+01:00"; offsetMinutes is the local clock's offset from UTC.
std::string IsoLocalTime(const platform::DateTime& moment, int offsetMinutes);
// The local date and time of that text (its offset is not applied: it is the local clock's own).
std::optional<platform::DateTime> ParseIsoLocalTime(const std::string& text);

// Checks a record read from a file against the game's catalogues and puts what can be mended
// back in range: the box count into 1..10, the delivery time into 0..the longest, the skip price
// into its table. False (with *why) for what cannot be delivered: no order number, a product
// the shop does not sell, furniture the catalogue does not know.
bool MendLoadedOrder(OrderDeatils& order, const std::vector<core::ItemData>& products,
                     const std::vector<core::ItemData>& furniture, std::string* why);

}  // namespace supply

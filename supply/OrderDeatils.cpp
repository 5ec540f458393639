/*
 * Turns order times into text and back, and vets order records read from disk before they join the
 * queue. Writing and parsing agree on the date layout, so a stamp written here reads back to the
 * same second.
 */
#include "supply/OrderDeatils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace supply {

std::string IsoLocalTime(const platform::DateTime& moment, int offsetMinutes) {
    // The sign is split off so that division and remainder work on a positive number: -210 gives
    // 210 and prints as -03:30.
    const int sign = offsetMinutes < 0 ? -1 : 1;
    const int offset = offsetMinutes * sign;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.0000000%c%02d:%02d", moment.Year(),
                  moment.Month(), moment.Day(), moment.Hour(), moment.Minute(), moment.Second(),
                  sign < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::optional<platform::DateTime> ParseIsoLocalTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char t = 0;
    // Scanning stops after the seconds, so the fraction and offset are ignored. A space instead of
    // T still fills seven fields, hence the separate check.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &year, &month, &day, &t, &hour, &minute,
                    &second) != 7 ||
        t != 'T')
        return std::nullopt;
    return platform::DateTime::Make(year, month, day, hour, minute, second);
}

bool MendLoadedOrder(OrderDeatils& order, const std::vector<core::ItemData>& products,
                     const std::vector<core::ItemData>& furniture, std::string* why) {
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (order.orderNo <= 0) return fail("it has no order number");
    if (order.isFurniture) {
        const bool known = std::any_of(furniture.begin(), furniture.end(),
                                       [&](const core::ItemData& f) { return f.myName == order.orderRackName; });
        if (!known) return fail("the catalogue has no furniture named '" + order.orderRackName + "'");
    } else {
        // Product orders use the enum value as an index into the catalogue, so it must lie in
        // 0..size-1.
        const auto index = static_cast<size_t>(order.orderName);
        // Cotton candy bottles are ordered like any product (the cart's tab), so their orders load too.
        if (static_cast<int>(order.orderName) < 0 || index >= products.size())
            return fail("the shop sells no product " + std::to_string(static_cast<int>(order.orderName)));
    }
    order.itemsCount = std::clamp(order.itemsCount, kMinBoxes, kMaxBoxes);
    // NaN compares false with both bounds, so the clamp alone would not bring it into range.
    if (!std::isfinite(order.fixedTimeOnLine)) order.fixedTimeOnLine = 0;
    order.fixedTimeOnLine = std::clamp(order.fixedTimeOnLine, 0.0f, 420.0f);
    order.requiredEnergy = std::clamp(order.requiredEnergy, 2, 24);
    order.isTimeSet = false;
    return true;
}

}  // namespace supply

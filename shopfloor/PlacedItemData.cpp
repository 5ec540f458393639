/*
 * Converts poses between engine types and file records, and repairs what a file may hold wrongly
 * on the way back in.
 */
#include "shopfloor/PlacedItemData.h"

#include <algorithm>
#include <cmath>

namespace shopfloor {

Vector3Data ToData(platform::Vector3 v) {
    return {v.x, v.y, v.z};
}

QuaternionData ToData(platform::Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

platform::Vector3 FromData(const Vector3Data& v, const StoreBounds& bounds, bool* moved) {
    auto axis = [&](float value, float low, float high) {
        // Clamping cannot place a NaN, so a non-finite value goes to the middle: between -4 and
        // 10, 12 becomes 10 and NaN becomes 3.
        const float inside = std::isfinite(value) ? std::clamp(value, low, high) : (low + high) / 2;
        // The flag is set but not cleared here, so the caller starts it at false.
        if (inside != value && moved) *moved = true;
        return inside;
    };
    return {axis(v.x, bounds.min.x, bounds.max.x), axis(v.y, bounds.min.y, bounds.max.y),
            axis(v.z, bounds.min.z, bounds.max.z)};
}

platform::Quaternion FromData(const QuaternionData& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Dividing by a length near zero would give a meaningless rotation, so such a record counts as
    // unrotated.
    if (!std::isfinite(length) || length < 1e-4f) return platform::Quaternion::Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

std::string SavedName(const std::string& objectName) {
    std::string name = objectName;
    if (auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = name.find_last_not_of(" \t");
    return name.substr(first, last - first + 1);
}

}  // namespace shopfloor

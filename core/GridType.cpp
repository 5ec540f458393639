/*
 * Converts slot layouts to text names and back through one shared table.
 */
#include "core/GridType.h"

#include <array>

namespace core {

namespace {
// Ordered like the enumerators, because the index is the value: Grid4 sits last, at 12.
constexpr std::array<std::string_view, kGridTypeCount> kNames = {
    "Grid1",     "Grid1_4x3", "Grid2_3x4", "Grid3_4x3", "Grid4_4x3", "Grid5_4x3", "Grid6_4x3",
    "Grid7_4x3", "Grid8_8",   "Grid9_8",   "Grid10",    "Grid20",    "Grid4"};
}

std::string_view GridTypeText(GridType type) {
    const int v = static_cast<int>(type);
    // A value outside 0 to 12 yields an empty view.
    return v >= 0 && v < kGridTypeCount ? kNames[static_cast<size_t>(v)] : std::string_view{};
}

std::optional<GridType> GridTypeFromText(std::string_view text) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return static_cast<GridType>(i);
    // Matching is exact, so "grid1" ends here.
    return std::nullopt;
}

}  // namespace core

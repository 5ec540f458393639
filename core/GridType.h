#pragma once
// Which slot layout of a shelf a product uses; a shelf carries one layout per value.
#include <optional>
#include <string_view>

namespace core {

enum class GridType : int {
    Grid1 = 0,
    Grid1_4x3,
    Grid2_3x4,
    Grid3_4x3,
    Grid4_4x3,
    Grid5_4x3,
    Grid6_4x3,
    Grid7_4x3,
    Grid8_8,
    Grid9_8,
    Grid10,
    Grid20,
    Grid4,
};

inline constexpr int kGridTypeCount = 13;

std::string_view GridTypeText(GridType type);
std::optional<GridType> GridTypeFromText(std::string_view text);

}  // namespace core

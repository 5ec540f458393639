/*
 * Converts fixture kinds to and from their identifier text through one table, and derives a
 * fixed-width label from that text.
 */
#include "core/ItemRacktype.h"

#include <array>

namespace core {

namespace {
// Same order as the enumeration, since the value is the index. A shorter list would still compile
// and leave empty names at the end.
constexpr std::array<std::string_view, kItemRacktypeCount> kNames = {"Plush",    "Rack",   "Glass_Display",
                                                                     "SemiRack", "Fridge", "Cart"};
}

std::string_view ItemRacktypeText(ItemRacktype type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < kItemRacktypeCount ? kNames[static_cast<size_t>(v)] : std::string_view{};
}

std::optional<ItemRacktype> ItemRacktypeFromText(std::string_view text) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return static_cast<ItemRacktype>(i);
    return std::nullopt;
}

std::string ShortLabel(ItemRacktype type) {
    std::string label(ItemRacktypeText(type));
    // "Rack" gains two blanks here; an invalid kind becomes six blanks.
    label.resize(6, ' ');
    for (char& c : label)
        if (c == '_') c = ' ';
    return label;
}

}  // namespace core

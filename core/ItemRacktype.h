#pragma once
// The kind of fixture a product must stand on; goods go only onto a shelf of the same kind.
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class ItemRacktype : int { Plush = 0, Rack, Glass_Display, SemiRack, Fridge, Cart };

inline constexpr int kItemRacktypeCount = 6;

std::string_view ItemRacktypeText(ItemRacktype type);
std::optional<ItemRacktype> ItemRacktypeFromText(std::string_view text);
// The six-character label on box details and shop cards: padded with blanks, cut to six,
// "_" as a blank ("Glass_Display" shows "Glass ", "SemiRack" shows "SemiRa").
std::string ShortLabel(ItemRacktype type);

}  // namespace core

/*
 * Maps product values to their identifier text and back through one table, and derives from that
 * text the name players read and the key a price is stored under. Lookups by value pass through
 * IsValid, so a value outside the enumeration yields empty text instead of a read past the table.
 */
#include "core/ItemsName.h"

#include <array>

namespace core {

namespace {
// Same order as the enumeration, since the value is the index. Respelling an entry also changes
// its price key, so a price stored under the old key is no longer found.
constexpr std::array<std::string_view, kItemsNameCount> kNames = {
    "Teddy_Bears",
    "Beanie_Babies",
    "Aqua_Men",
    "Balls",
    "Orange_Juice",
    "Gurby",
    "Icecream_Vanilla",
    "TrackSet",
    "Play_Home",
    "Play_Box",
    "Operation_game",
    "Transformers",
    "Blocks",
    "Rubiks_Cube",
    "Monkey",
    "Yo_Yos",
    "Nerf_guns",
    "KitCat",
    "Water_Nerf_guns",
    "Barbie",
    "Power_Rangers",
    "Premium_Car",
    "Milk_Carton",
    "Premium_Bikes",
    "Frog",
    "Doll_House",
    "Lego_Sets",
    "UNO",
    "Pokemon_Cards",
    "Building_Blocks",
    "IceCream_choco",
    "MatchBox_Rocket",
    "Super_Toy_Cars",
    "Candy_Strawberry",
    "Candy_Bannana",
    "Candy_Blueberry",
    "Candy_Guava",
    "Candy_MixFruits",
};
}  // namespace

bool IsValid(itemsName name) {
    const int v = static_cast<int>(name);
    return v >= 0 && v < kItemsNameCount;
}

std::string_view ItemsNameText(itemsName name) {
    return IsValid(name) ? kNames[static_cast<size_t>(name)] : std::string_view{};
}

// The match is exact: "Teddy Bears" with a blank gives nullopt.
std::optional<itemsName> ItemsNameFromText(std::string_view text) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return static_cast<itemsName>(i);
    return std::nullopt;
}

std::string DisplayName(itemsName name) {
    std::string out(ItemsNameText(name));
    for (char& c : out)
        if (c == '_') c = ' ';
    return out;
}

std::string PriceKey(itemsName name) {
    return "price" + std::string(ItemsNameText(name));
}

}  // namespace core

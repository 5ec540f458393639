#pragma once
// The products of the game. A value is a product's identity everywhere: it indexes the
// catalogue, it is stored in shelf records and orders, and its identifier text forms the
// product's price key. 0 to 32 are the shop goods, 33 to 37 the cotton candy flavours.
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class itemsName : int {
    Teddy_Bears = 0,
    Beanie_Babies,
    Aqua_Men,
    Balls,
    Orange_Juice,
    Gurby,
    Icecream_Vanilla,
    TrackSet,
    Play_Home,
    Play_Box,
    Operation_game,
    Transformers,
    Blocks,
    Rubiks_Cube,
    Monkey,
    Yo_Yos,
    Nerf_guns,
    KitCat,
    Water_Nerf_guns,
    Barbie,
    Power_Rangers,
    Premium_Car,
    Milk_Carton,
    Premium_Bikes,
    Frog,
    Doll_House,
    Lego_Sets,
    UNO,
    Pokemon_Cards,
    Building_Blocks,
    IceCream_choco,
    MatchBox_Rocket,
    Super_Toy_Cars,
    Candy_Strawberry,
    Candy_Bannana,
    Candy_Blueberry,
    Candy_Guava,
    Candy_MixFruits,
};

inline constexpr int kItemsNameCount = 38;
// Values from here on are cotton candy flavours, never listed in the product shop.
inline constexpr int kFirstCandyFlavour = 33;

// The identifier exactly as the enumeration spells it ("IceCream_choco"); "" for a value
// outside the enumeration.
std::string_view ItemsNameText(itemsName name);
std::optional<itemsName> ItemsNameFromText(std::string_view text);
bool IsValid(itemsName name);
// What players read: the identifier with every "_" as a blank ("Teddy Bears").
std::string DisplayName(itemsName name);
// The settings key of the product's selling price: "price" + identifier, underscores kept.
std::string PriceKey(itemsName name);

}  // namespace core

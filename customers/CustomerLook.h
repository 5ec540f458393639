#pragma once
// One customer's look for one visit: the rolls drawn from the looks content, named as the save
// keeps them. Drawn from a stream of the customers' own, so the same seed dresses the same
// customers and the looks never shift the game's other draws.
#include "customers/CustomerLooksContent.h"
#include "platform/RandomStream.h"

namespace customers {

struct CustomerLook {
    static constexpr int kExtraRolls = 3;  // beard, headphones and sunglasses show on a roll of 0 of 0..2

    int randomobj = 0;    // the avatar
    int randomMat = 0;    // body material (clothes)
    int randomIndex = 0;  // body variant (skin)
    int randomHair = 0;   // for the men's model the value equal to the hair count is no hair
    int randomShoes = 0;
    int randomBaerd = kExtraRolls - 1;
    int randomheadPhones = kExtraRolls - 1;
    int randomsunGlass = kExtraRolls - 1;
    int kid = -1;  // the kid build that follows, or none
    int kidTexture = 0;

    bool Male() const { return randomobj == CustomerLooksContent::kMaleAvatar; }
    bool Newer(const CustomerLooksContent& content) const;
    bool ShowsHair(const CustomerLooksContent& content) const;
    bool ShowsBeard() const { return Male() && randomBaerd == 0; }
    bool ShowsHeadphones() const { return randomheadPhones == 0; }
    bool ShowsSunglasses() const { return randomsunGlass == 0; }

    // A new visit's look. Two customers in five bring a kid, never with the newer women's model.
    static CustomerLook Roll(const CustomerLooksContent& content, platform::RandomStream& random);
    // A saved look brought back inside what the content has now (a file may be older or
    // damaged); a restored customer brings no kid.
    static CustomerLook Clamped(CustomerLook saved, const CustomerLooksContent& content);
    // A fixed look for a numbered person (the staff): neighbouring numbers look different.
    static CustomerLook Numbered(int number, const CustomerLooksContent& content);
};

}  // namespace customers

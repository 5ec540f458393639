/*
 * Makes a look in three ways: Roll draws it from the caller's random stream, Clamped pulls a saved
 * one back inside the content's lists, and Numbered derives it from a number alone. Roll and
 * Clamped settle the avatar first, because Male decides how far the hair index may run.
 */
#include "customers/CustomerLook.h"

#include <algorithm>

namespace customers {

namespace {

// Uniform in [0, count); 0 for an empty range.
int Pick(platform::RandomStream& random, size_t count) {
    // An empty range takes no draw from the stream.
    return count == 0 ? 0 : static_cast<int>(random.Next() % count);
}

int Within(int value, size_t count) {
    // Moves to the nearest valid index: with 4 entries, 9 becomes 3 and -2 becomes 0.
    return count == 0 ? 0 : std::clamp(value, 0, static_cast<int>(count) - 1);
}

constexpr int kKidRollOutOf = 5;  // rolls 0 and 1 bring the first or the second kid

}  // namespace

bool CustomerLook::Newer(const CustomerLooksContent& content) const {
    // A negative index turns into a huge one here and fails the size check.
    const auto i = static_cast<size_t>(randomobj);
    return !Male() && i < content.avatars.size() && content.avatars[i].newer;
}

bool CustomerLook::ShowsHair(const CustomerLooksContent& content) const {
    return randomHair >= 0 && static_cast<size_t>(randomHair) < content.hairs.size();
}

// The order of the draws is part of the result: moving one changes the looks a seed gives.
CustomerLook CustomerLook::Roll(const CustomerLooksContent& content, platform::RandomStream& random) {
    CustomerLook look;
    look.randomobj = Pick(random, content.avatars.size());
    look.randomMat = Pick(random, content.materials.size());
    look.randomIndex = Pick(random, content.textures.size());
    // With 4 hairs a man rolls 0 to 4 and 4 shows none, while a woman rolls 0 to 3. Variant 0
    // skips these draws and keeps hair 0 and no headphones.
    if (look.randomIndex != 0) {
        // The men's model has one roll more than it has hairs: that one shows none.
        look.randomHair = Pick(random, content.hairs.size() + (look.Male() ? 1 : 0));
        look.randomBaerd = Pick(random, kExtraRolls);
        look.randomheadPhones = Pick(random, kExtraRolls);
    } else {
        look.randomBaerd = 0;  // the first body variant always wears its beard
    }
    look.randomShoes = Pick(random, content.shoes.size());
    look.randomsunGlass = Pick(random, kExtraRolls);
    const int k = Pick(random, kKidRollOutOf);
    if (!look.Newer(content) && k < static_cast<int>(content.kidBuilds.size()) && k < 2) {
        look.kid = k;
        look.kidTexture = Pick(random, content.kidTextures.size());
    }
    return look;
}

CustomerLook CustomerLook::Clamped(CustomerLook saved, const CustomerLooksContent& content) {
    CustomerLook look = saved;
    look.randomobj = Within(saved.randomobj, content.avatars.size());
    look.randomMat = Within(saved.randomMat, content.materials.size());
    look.randomIndex = Within(saved.randomIndex, content.textures.size());
    // No hair is a look of the men's model only.
    look.randomHair =
        std::clamp(saved.randomHair, 0, static_cast<int>(content.hairs.size()) - (look.Male() ? 0 : 1));
    look.randomShoes = Within(saved.randomShoes, content.shoes.size());
    look.randomBaerd = std::clamp(saved.randomBaerd, 0, kExtraRolls - 1);
    look.randomheadPhones = std::clamp(saved.randomheadPhones, 0, kExtraRolls - 1);
    look.randomsunGlass = std::clamp(saved.randomsunGlass, 0, kExtraRolls - 1);
    // CustomerLooks::Dress puts a wanted kid back after this.
    look.kid = -1;
    look.kidTexture = 0;
    return look;
}

// Beard, headphones, sunglasses and kid keep their defaults, which show none. With 4 kinds of
// shoes, number 6 gets shoes 2; a negative number counts as 0.
CustomerLook CustomerLook::Numbered(int number, const CustomerLooksContent& content) {
    const auto n = static_cast<size_t>(std::max(0, number));
    auto cycle = [n](size_t count) { return count == 0 ? 0 : static_cast<int>(n % count); };
    CustomerLook look;
    look.randomobj = n % 2 == 0 ? CustomerLooksContent::kMaleAvatar : 0;
    look.randomMat = cycle(content.materials.size());
    look.randomIndex = cycle(content.textures.size());
    look.randomHair = cycle(content.hairs.size());
    look.randomShoes = cycle(content.shoes.size());
    return look;
}

}  // namespace customers

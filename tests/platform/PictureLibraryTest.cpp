// Pictures as data: code points read from the catalogue's text, initials made from names, and
// the library the front-end draws its atlas from.
#include <gtest/gtest.h>

#include <string>

#include "platform/PictureLibrary.h"
#include "platform/PictureSource.h"

using namespace platform;

namespace {

struct CodePointCase {
    const char* text;
    std::u32string expected;  // empty: refused
};

class CodePointTest : public ::testing::TestWithParam<CodePointCase> {};

// Whether a text must be accepted is derived from expected itself: an empty string there means
// ParseCodePoints has to return false.
TEST_P(CodePointTest, ReadsHexadecimalScalarValuesOnly) {
    std::u32string out;
    const bool ok = PictureSource::ParseCodePoints(GetParam().text, out);
    EXPECT_EQ(ok, !GetParam().expected.empty()) << GetParam().text;
    // After a refusal the content of out goes unchecked, so callers have no promise about what is
    // left in it.
    if (ok) {
        EXPECT_EQ(out, GetParam().expected) << GetParam().text;
    }
}

// D83D is a surrogate and 110000 lies one past the last code point, 10FFFF, so neither is a scalar
// value. 0001F9F8 has the value of the accepted 1F9F8 and is still refused, so the number of
// digits counts too. Lower case and outer spaces are fine.
INSTANTIATE_TEST_SUITE_P(Texts, CodePointTest,
                         ::testing::Values(CodePointCase{"1F9F8", U"\U0001F9F8"},
                                           CodePointCase{"1f3ce FE0F", U"\U0001F3CE\uFE0F"},
                                           CodePointCase{" 26BD ", U"\u26BD"}, CodePointCase{"", U""},
                                           CodePointCase{"bear", U""}, CodePointCase{"1F9F8x", U""},
                                           CodePointCase{"D83D", U""}, CodePointCase{"110000", U""},
                                           CodePointCase{"0", U""}, CodePointCase{"0001F9F8", U""}));

struct InitialsCase {
    const char* name;
    const char* expected;
};

class InitialsTest : public ::testing::TestWithParam<InitialsCase> {};

TEST_P(InitialsTest, FirstLettersOfTheFirstTwoWords) {
    EXPECT_EQ(PictureSource::InitialsOf(GetParam().name), GetParam().expected);
}

// A capital after a small letter starts a new word, so KitCat gives KC. UNO has no such step and
// counts as one word, and a single word gives its first two letters, or one if that is all it has.
INSTANTIATE_TEST_SUITE_P(Names, InitialsTest,
                         ::testing::Values(InitialsCase{"Aqua_Men", "AM"}, InitialsCase{"Plush Shelf", "PS"},
                                           InitialsCase{"KitCat", "KC"}, InitialsCase{"Balls", "BA"},
                                           InitialsCase{"UNO", "UN"}, InitialsCase{"rocking horse", "RH"},
                                           InitialsCase{"X", "X"}, InitialsCase{"", ""},
                                           InitialsCase{"Glass_Display", "GD"}));

TEST(PictureLibrary, HoldsTheInterfaceShapesAndCountsEveryRealChange) {
    PictureLibrary library;
    ASSERT_NE(library.Find(PictureLibrary::kDisc), nullptr);
    EXPECT_EQ(library.Find(PictureLibrary::kRing)->kind, PictureKind::Ring);
    // Later checks count from this value, so they hold whatever number the built-in shapes leave
    // behind.
    const uint64_t start = library.Version();

    const std::string teddy = PictureLibrary::SpriteName("Teddy_Bears");
    EXPECT_EQ(teddy, "picture:Teddy_Bears");
    ASSERT_TRUE(library.Add(teddy, PictureSource::Emoji(U"\U0001F9F8", "TB", Color::Red())));
    EXPECT_EQ(library.Version(), start + 1);
    // The same picture again changes nothing a front-end would redraw.
    ASSERT_TRUE(library.Add(teddy, PictureSource::Emoji(U"\U0001F9F8", "TB", Color::Red())));
    EXPECT_EQ(library.Version(), start + 1);
    // Same name but another kind of picture: the entry is replaced and the version moves on by
    // one.
    ASSERT_TRUE(library.Add(teddy, PictureSource::Initials("TB", Color::Red())));
    EXPECT_EQ(library.Version(), start + 2);
    EXPECT_EQ(library.Find(teddy)->kind, PictureKind::Initials);

    // An empty name and an emoji without code points are both refused. A refused Add stores
    // nothing and leaves the version where it was, at start + 2.
    EXPECT_FALSE(library.Add("", PictureSource::Initials("X", Color::White())));
    EXPECT_FALSE(library.Add("picture:Nothing", PictureSource::Emoji(U"", "N", Color::White())));
    EXPECT_EQ(library.Find("picture:Nothing"), nullptr);
    EXPECT_EQ(library.Version(), start + 2);
    EXPECT_EQ(library.Find("picture:Kites"), nullptr);
}

}  // namespace

// The picture atlas as a player sees its cells: an emoji is a colourful picture, an entry
// without the font shows its colour with its initials, the interface shapes are round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/PictureLibrary.h"
#include "window/PictureAtlas.h"
#include "window/PictureRasterizer.h"

using namespace platform;
using window::PictureAtlas;
using window::PictureRasterizer;

namespace {

constexpr int kSize = PictureAtlas::kCellSize;

struct Px {
    int r, g, b, a;
};

Px At(const std::vector<uint8_t>& cell, int x, int y) {
    const uint8_t* p = &cell[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int Count(const std::vector<uint8_t>& cell, bool (*match)(Px)) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) n += match(At(cell, x, y)) ? 1 : 0;
    return n;
}

PictureLibrary TeddyAndShapes() {
    PictureLibrary library;
    library.Add("picture:Teddy_Bears", PictureSource::Emoji(U"\U0001F9F8", "TB", {0.2f, 0.3f, 0.8f, 1}));
    return library;
}

TEST(PictureAtlas, AnEmojiFromTheFontIsAColourfulPicture) {
    if (!std::filesystem::exists(PictureRasterizer::kEmojiFont)) GTEST_SKIP() << "no colour emoji font here";
    PictureRasterizer rasterizer;
    PictureAtlas atlas;
    const PictureLibrary library = TeddyAndShapes();
    EXPECT_EQ(atlas.Build(library, rasterizer), 1);
    EXPECT_EQ(atlas.Count(), 3);
    const std::vector<uint8_t> teddy = atlas.CellPixels("picture:Teddy_Bears");
    ASSERT_EQ(teddy.size(), static_cast<size_t>(kSize * kSize * 4));
    // A teddy bear fills much of its cell in warm browns, not the stand-in's blue tile.
    EXPECT_GT(Count(teddy, [](Px p) { return p.a > 200; }), kSize * kSize / 4);
    EXPECT_GT(Count(teddy, [](Px p) { return p.a > 200 && p.r > p.b + 40; }), kSize * kSize / 8);
    EXPECT_LT(Count(teddy, [](Px p) { return p.a > 200 && p.b > p.r + 40; }), 50);
    // The margin stays clear, so neighbours never bleed into each other.
    EXPECT_EQ(At(teddy, 0, 0).a, 0);
    EXPECT_EQ(At(teddy, kSize - 1, kSize / 2).a, 0);
}

TEST(PictureAtlas, WithoutTheFontAnEmojiShowsItsColourAndInitials) {
    PictureRasterizer rasterizer("/nonexistent/emoji.ttf");
    EXPECT_FALSE(rasterizer.HasEmojiFont());
    PictureAtlas atlas;
    EXPECT_EQ(atlas.Build(TeddyAndShapes(), rasterizer), 0);
    const std::vector<uint8_t> teddy = atlas.CellPixels("picture:Teddy_Bears");
    const int blue = Count(teddy, [](Px p) { return p.a > 200 && p.b > 180 && p.r < 80; });
    EXPECT_GT(blue, kSize * kSize / 3) << "the stand-in is a tile of the entry's colour";
    if (rasterizer.HasTextFont()) {
        // White letters on the dark blue tile.
        EXPECT_GT(Count(teddy, [](Px p) { return p.a > 200 && p.r > 200 && p.g > 200 && p.b > 200; }), 150);
    }
}

TEST(PictureAtlas, TheInterfaceShapesAreRound) {
    PictureRasterizer rasterizer("", "");
    PictureAtlas atlas;
    atlas.Build(PictureLibrary{}, rasterizer);
    const std::vector<uint8_t> disc = atlas.CellPixels(PictureLibrary::kDisc);
    const std::vector<uint8_t> ring = atlas.CellPixels(PictureLibrary::kRing);
    const int c = kSize / 2;
    const int corner = kSize / 8;  // inside the square, outside the circle
    EXPECT_EQ(At(disc, c, c).a, 255);
    EXPECT_EQ(At(disc, corner, corner).a, 0);
    EXPECT_EQ(At(ring, c, c).a, 0) << "the ring is open in the middle";
    EXPECT_EQ(At(ring, c, kSize / 16 + 3).a, 255) << "and closed at its rim";
    EXPECT_EQ(At(ring, corner, corner).a, 0);
    // Cells are where Find says they are.
    const PictureAtlas::Cell* cell = atlas.Find(PictureLibrary::kRing);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR((cell->u1 - cell->u0) * static_cast<float>(atlas.Width()), kSize, 1e-3);
    EXPECT_NEAR((cell->v1 - cell->v0) * static_cast<float>(atlas.Height()), kSize, 1e-3);
    EXPECT_EQ(atlas.Find("picture:Kites"), nullptr);
}

}  // namespace

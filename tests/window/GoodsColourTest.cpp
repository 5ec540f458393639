// Goods take their colours from their pictures: a unit on a shelf (and its box) is coloured
// like the picture it carries, so a football does not stand on the shelf as a green sphere.
// The picture's colour is its dominant one, read from the colour emoji font.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/Catalogue.h"
#include "core/ItemsName.h"
#include "platform/Log.h"
#include "window/PictureRasterizer.h"

#ifndef TOYSTORE_DATA_DIR
#define TOYSTORE_DATA_DIR "data"
#endif

namespace {

constexpr int kSize = 64;

// The most common colour of the picture's opaque pixels, in steps of a fifth.
platform::Color Dominant(const std::vector<uint8_t>& rgba) {
    std::map<int, std::array<double, 4>> buckets;  // key -> sums of r, g, b and the count
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i + 3] < 200) continue;
        const auto step = [&](size_t k) { return rgba[i + k] * 5 / 256; };
        auto& b = buckets[static_cast<int>(step(0) * 25 + step(1) * 5 + step(2))];
        for (size_t k = 0; k < 3; ++k) b[k] += rgba[i + k] / 255.0;
        b[3] += 1;
    }
    const std::array<double, 4>* best = nullptr;
    for (const auto& [key, b] : buckets)
        if (!best || b[3] > (*best)[3]) best = &b;
    if (!best) return platform::Color::White();
    return {static_cast<float>((*best)[0] / (*best)[3]), static_cast<float>((*best)[1] / (*best)[3]),
            static_cast<float>((*best)[2] / (*best)[3]), 1};
}

TEST(GoodsColour, EveryProductIsColouredLikeItsPicture) {
    window::PictureRasterizer rasterizer;
    if (!rasterizer.HasEmojiFont()) GTEST_SKIP() << "no colour emoji font here";
    std::string error;
    const auto catalogue = core::Catalogue::Load(std::filesystem::path(TOYSTORE_DATA_DIR) / "catalogue.json", &error);
    ASSERT_TRUE(catalogue) << error;
    int compared = 0;
    for (const core::ItemData& product : catalogue->products) {
        if (product.picture.kind != platform::PictureKind::Emoji) continue;
        std::vector<uint8_t> pixels(static_cast<size_t>(kSize * kSize * 4));
        if (!rasterizer.Draw(product.picture, kSize, pixels.data(), kSize * 4)) continue;
        ++compared;
        const platform::Color want = Dominant(pixels);
        const float distance = std::sqrt((want.r - product.color.r) * (want.r - product.color.r) +
                                         (want.g - product.color.g) * (want.g - product.color.g) +
                                         (want.b - product.color.b) * (want.b - product.color.b));
        EXPECT_LT(distance, 0.3f) << core::ItemsNameText(product.itemName) << " is coloured [" << product.color.r << ", " << product.color.g
                                  << ", " << product.color.b << "] while its picture is mostly [" << want.r << ", "
                                  << want.g << ", " << want.b << "]";
    }
    EXPECT_GT(compared, 20);
}

}  // namespace

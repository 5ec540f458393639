/*
 * Lays the pictures of a library out on a grid, has the rasterizer draw each into its cell, and
 * stores the result with its rows turned over. Build clears and refills both maps and the pixels,
 * and the two lookups only read what the last Build left. Both maps get the same sprites, so a
 * sprite that Find knows also has pixels to copy.
 */
#include "window/PictureAtlas.h"

#include <algorithm>
#include <cstddef>

#include "platform/PictureLibrary.h"
#include "window/PictureRasterizer.h"

namespace window {

int PictureAtlas::Build(const platform::PictureLibrary& library, PictureRasterizer& rasterizer) {
    cells_.clear();
    index_.clear();
    int count = 0;
    for (const auto& [sprite, source] : library.All())
        count += source.IsSurface() ? 0 : 1;
    // Rounds up to whole rows, and keeps one row for an empty library so Build never divides by a
    // zero height: 9 pictures give (9 + 7) / 8 = 2 rows.
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    width_ = kColumns * kCellSize;
    height_ = rows * kCellSize;
    // Drawn top row first, then turned over for the texture: rasterising reads naturally as a
    // picture, and the renderer's textures count rows from the bottom.
    std::vector<uint8_t> topDown(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    const int stride = width_ * 4;
    int fromFont = 0, i = 0;
    for (const auto& [sprite, source] : library.All()) {
        // Surfaces repeat, so they get textures of their own rather than a cell.
        if (source.IsSurface()) continue;
        const int col = i % kColumns, row = i / kColumns;
        uint8_t* cell =
            topDown.data() + static_cast<std::ptrdiff_t>(row * kCellSize) * stride + col * kCellSize * 4;
        if (rasterizer.Draw(source, kCellSize, cell, stride)) ++fromFont;
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        Cell c;
        c.u0 = static_cast<float>(col * kCellSize) / w;
        c.u1 = static_cast<float>((col + 1) * kCellSize) / w;
        // The top row of the drawing ends at v = 1. In an atlas 256 high, row 0 spans v 0.5 to 1.
        c.v1 = 1 - static_cast<float>(row * kCellSize) / h;
        c.v0 = 1 - static_cast<float>((row + 1) * kCellSize) / h;
        cells_[sprite] = c;
        index_[sprite] = i;
        ++i;
    }
    pixels_.resize(topDown.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(topDown.data() + static_cast<std::ptrdiff_t>(y) * stride, stride,
                    pixels_.data() + static_cast<std::ptrdiff_t>(height_ - 1 - y) * stride);
    return fromFont;
}

const PictureAtlas::Cell* PictureAtlas::Find(std::string_view sprite) const {
    auto it = cells_.find(sprite);
    return it == cells_.end() ? nullptr : &it->second;
}

std::vector<uint8_t> PictureAtlas::CellPixels(std::string_view sprite) const {
    auto it = index_.find(sprite);
    // A surface has no cell, so it gives an empty result just as an unknown sprite does.
    if (it == index_.end()) return {};
    const int col = it->second % kColumns, row = it->second / kColumns;
    const int stride = width_ * 4;
    std::vector<uint8_t> out(static_cast<size_t>(kCellSize) * kCellSize * 4);
    for (int y = 0; y < kCellSize; ++y) {
        const int textureRow = height_ - 1 - (row * kCellSize + y);
        std::copy_n(pixels_.data() + static_cast<std::ptrdiff_t>(textureRow) * stride + col * kCellSize * 4,
                    kCellSize * 4, out.data() + static_cast<std::ptrdiff_t>(y) * kCellSize * 4);
    }
    return out;
}

}  // namespace window

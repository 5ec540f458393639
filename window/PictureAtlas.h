#pragma once
// Every picture of a library drawn once into one RGBA image of equal square cells, and where
// each sprite's cell lies in it as texture coordinates (tiled surfaces, which repeat, are left
// to textures of their own). Built on the CPU, so it can be made and
// checked without a GL context; the renderer uploads it as one texture.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class PictureLibrary;
}

namespace window {

class PictureRasterizer;

class PictureAtlas {
public:
    static constexpr int kCellSize = 128;
    static constexpr int kColumns = 8;

    // A cell in texture coordinates: u right, v up (textures count rows from the bottom).
    struct Cell {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    // Draws every picture of the library. Returns how many came from the emoji font.
    int Build(const platform::PictureLibrary& library, PictureRasterizer& rasterizer);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(cells_.size()); }
    // RGBA, rows from the bottom up as the renderer's textures take them.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    const Cell* Find(std::string_view sprite) const;
    // The cell's pixels as a picture, rows from the top (for tests and checks).
    std::vector<uint8_t> CellPixels(std::string_view sprite) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::map<std::string, Cell, std::less<>> cells_;
    std::map<std::string, int, std::less<>> index_;
};

}  // namespace window

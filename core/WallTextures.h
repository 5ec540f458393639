#pragma once
// The store's wall textures as authored data (data/interior.json): for each texture its caption,
// the pattern and colours of its surface, the size one repeat of the pattern covers on a wall,
// and its cash price; and where the preview camera stands to show the walls. The first texture
// is every store's own from the start, so it costs nothing. Checked when it loads, so a bad edit
// is one message naming the file and the entry.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/PictureSource.h"

namespace core {

// The textures, in the order the interior tab lists them; their names are their settings keys.
enum class WallTexturesEnum {
    Texture1 = 0,
    Textur2 = 1,
    Texture3 = 2,
    Textur4 = 3,
    Texture5 = 4,
    Texture6 = 5
};
inline constexpr int kWallTextureCount = 6;
inline constexpr std::array<const char*, kWallTextureCount> kWallTextureKeys = {
    "Texture1", "Textur2", "Texture3", "Textur4", "Texture5", "Texture6"};

struct WallTexture {
    std::string name;     // its key, as kWallTextureKeys spells it
    std::string caption;  // what the interior tab calls it
    platform::PictureKind pattern = platform::PictureKind::Tiles;
    platform::Color color, second;
    float repeat = 1;  // metres of wall one square of the pattern covers
    int price = 0;
};

struct WallTextures {
    static constexpr const char* kFile = "interior.json";

    std::vector<WallTexture> textures;  // one per WallTexturesEnum value, in order
    platform::Vector3 previewPosition, previewEuler;

    const WallTexture& At(WallTexturesEnum texture) const { return textures[static_cast<size_t>(texture)]; }

    static std::optional<WallTextures> Load(const std::filesystem::path& file, std::string* error);
    static std::optional<WallTextures> Parse(const std::string& text, const std::string& source,
                                             std::string* error);
};

}  // namespace core

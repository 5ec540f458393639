/*
 * Turns the JSON text of the wall textures into a checked WallTextures value. Load reads the file
 * and hands its text to Parse, which takes the preview vectors and then passes the texture rows in
 * order to ReadTexture. One DataFileReader serves the whole parse and holds the error: the first
 * step that fails stops the work, and Parse copies the reader's message out. A caller therefore
 * gets a complete set or no value at all, not a partly filled one.
 */
#include "core/WallTextures.h"

#include <utility>

#include "core/DataFileReader.h"

namespace core {

namespace {

using platform::PictureKind;

constexpr std::pair<const char*, PictureKind> kPatterns[] = {
    {"tiles", PictureKind::Tiles},   {"stripes", PictureKind::Stripes}, {"bricks", PictureKind::Bricks},
    {"planks", PictureKind::Planks}, {"checks", PictureKind::Checks},   {"dots", PictureKind::Dots},
};

bool ReadPattern(DataFileReader& reader, const DataFileReader::Json& entry, PictureKind& out) {
    std::string name;
    if (!reader.String(entry, "pattern", name)) return false;
    for (const auto& [word, kind] : kPatterns)
        if (name == word) {
            out = kind;
            return true;
        }
    return reader.Fail("'pattern' must be tiles, stripes, bricks, planks, checks or dots");
}

bool ReadTexture(DataFileReader& reader, const DataFileReader::Json& entry, size_t index, WallTexture& t) {
    if (!reader.OnlyFields(entry, {"name", "caption", "pattern", "color", "second", "repeat", "price"}) ||
        !reader.String(entry, "name", t.name) || !reader.String(entry, "caption", t.caption) ||
        !ReadPattern(reader, entry, t.pattern) || !reader.Colour(entry, "color", t.color) ||
        !reader.Colour(entry, "second", t.second) || !reader.Float(entry, "repeat", t.repeat) ||
        !reader.Int(entry, "price", t.price))
        return false;
    // The row's place fixes its name, because At() indexes the vector by enum value. The row at
    // index 2 must be "Texture3"; two swapped rows are refused, with the place counted from one in
    // the message.
    if (t.name != kWallTextureKeys[index])
        return reader.Fail("texture " + std::to_string(index + 1) + " must be named '" +
                           kWallTextureKeys[index] + "'");
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
    // well.
    if (!(t.repeat >= 0.05f && t.repeat <= 10)) return reader.Fail("'repeat' must be 0.05 to 10 metres");
    if (index == 0 && t.price != 0)
        return reader.Fail("the first texture is every store's own: its price is 0");
    if (index > 0 && t.price < 1) return reader.Fail("'price' must be at least 1");
    return true;
}

}  // namespace

std::optional<WallTextures> WallTextures::Load(const std::filesystem::path& file, std::string* error) {
    auto text = DataFileReader::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), error);
}

std::optional<WallTextures> WallTextures::Parse(const std::string& text, const std::string& source,
                                                std::string* error) {
    DataFileReader reader(source);
    DataFileReader::Json document;
    const DataFileReader::Json* rows = nullptr;
    WallTextures walls;
    // The caller may pass a null error pointer, in which case the failure shows only as the empty
    // result.
    auto fail = [&]() -> std::optional<WallTextures> {
        if (error) *error = reader.Error();
        return std::nullopt;
    };
    if (!reader.ParseText(text, document) ||
        !reader.OnlyFields(document, {"notes", "textures", "previewPosition", "previewEuler"}) ||
        !reader.Vector(document, "previewPosition", walls.previewPosition) ||
        !reader.Vector(document, "previewEuler", walls.previewEuler) ||
        !reader.Array(document, "textures", rows))
        return fail();
    // The count is checked before the loop because ReadTexture indexes kWallTextureKeys by row
    // without a bound of its own; a seventh row would read past the array.
    if (rows->size() != kWallTextureCount) {
        reader.Fail("'textures' must list " + std::to_string(kWallTextureCount) + " textures");
        return fail();
    }
    for (size_t i = 0; i < rows->size(); ++i) {
        reader.SetEntry("textures[" + std::to_string(i) + "]");
        WallTexture t;
        if (!ReadTexture(reader, (*rows)[i], i, t)) return fail();
        walls.textures.push_back(std::move(t));
    }
    return walls;
}

}  // namespace core

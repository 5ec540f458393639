#pragma once
// The product catalogue and the furniture catalogue, read from the authored data file
// (data/catalogue.json) and checked as they load: every product at the index of its value, no
// product twice or missing, prices and box sizes that make sense.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemData.h"
#include "platform/PictureSource.h"

namespace platform {
class PictureLibrary;
}

namespace core {

struct Catalogue {
    // One entry per itemsName value, at the index equal to that value.
    std::vector<ItemData> products;
    // Furniture and decoration, matched by myName when furniture arrives.
    std::vector<ItemData> furniture;
    // The picture of each fixture kind, indexed by its value.
    std::vector<platform::PictureSource> fixturePictures;
    // Pictures of the interface by name ("energy", "hand"), shown as "picture:" + name.
    std::map<std::string, platform::PictureSource> interfacePictures;

    // The sprite of a fixture kind's picture, "picture:rack_" + the kind.
    static std::string RackSprite(ItemRacktype kind);
    // Every entry's and fixture kind's picture, under the sprite names the entries carry, so
    // whatever shows an entry's ItemImage or rackImage finds its picture.
    void RegisterPictures(platform::PictureLibrary& library) const;

    // On a problem: nullopt and *error names the file and the entry.
    static std::optional<Catalogue> Load(const std::filesystem::path& file, std::string* error);
    static std::optional<Catalogue> Parse(const std::string& text, const std::string& source,
                                          std::string* error);
};

}  // namespace core

/*
 * Loads the catalogue, level table and wall textures in turn, stopping at the first failure so
 * that *error keeps that file's message; the parts are moved into the result only once all three
 * have loaded.
 */
#include "core/GameContent.h"

#include "platform/ContentFolder.h"

namespace core {

std::optional<GameContent> GameContent::Load(std::string* error) {
    GameContent content;
    auto catalogue = Catalogue::Load(platform::ContentFolder::File(kCatalogueFile), error);
    if (!catalogue) return std::nullopt;
    auto levels = LevelData::Load(platform::ContentFolder::File(kLevelsFile), error);
    if (!levels) return std::nullopt;
    auto walls = WallTextures::Load(platform::ContentFolder::File(WallTextures::kFile), error);
    if (!walls) return std::nullopt;
    content.catalogue = std::move(*catalogue);
    content.walls = std::move(*walls);
    content.levels = std::move(*levels);
    return content;
}

}  // namespace core

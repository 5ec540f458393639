#pragma once
// The authored content the game scene starts from: the catalogue, the level table and the
// wall textures, read from the content folder. A missing or malformed file gives one message naming the file and entry.
#include <optional>
#include <string>

#include "core/Catalogue.h"
#include "core/LevelData.h"
#include "core/WallTextures.h"

namespace core {

struct GameContent {
    static constexpr const char* kCatalogueFile = "catalogue.json";
    static constexpr const char* kLevelsFile = "levels.json";

    Catalogue catalogue;
    LevelData levels;
    WallTextures walls;

    // The three files from platform::ContentFolder; nullopt with *error set on the first problem.
    static std::optional<GameContent> Load(std::string* error);
};

}  // namespace core

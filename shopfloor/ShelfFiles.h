#pragma once
// The content files of shelf rows: one small JSON file per row in the data folder's
// "ShelfData" folder, found through the path the settings store keeps under the row's key.
//
// The stored path comes from a file on the player's device, so every read and write goes through
// Resolve: a path that does not lie inside "ShelfData" is never read or written, and what is
// checked is exactly what is opened.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/SavedGame.h"
#include "core/ShelfData.h"

namespace shopfloor {

class ShelfFiles {
public:
    static constexpr const char* kFolderName = core::SavedGame::kShelfFolder;
    static constexpr const char* kFilePrefix = "MyDataAsset_";

    // The data folder's "ShelfData" folder (not created here).
    static std::filesystem::path Folder();
    // A fresh file name in that folder: "MyDataAsset_" + a new GUID + ".json".
    static std::filesystem::path NewFilePath();
    // True for a name of the form the game gives its files: "MyDataAsset_" + GUID + ".json".
    static bool IsShelfFileName(std::string_view name);
    // The file a stored path stands for, absolute, or nullopt when it must not be used: it is
    // empty, holds a NUL or another control character, or lies outside "ShelfData" (after
    // following links and ".."). A relative path is taken from the data folder. A path ending
    // in a name of the game's form is taken by that name inside the current "ShelfData", so
    // a data folder that was moved, copied or restored keeps its shelves.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& stored);
    // True when Resolve accepts the path.
    static bool IsShelfPath(const std::filesystem::path& path);

    // The record in the file (found through Resolve), bound to no catalogue entry. Nullopt, with
    // an error naming the file, when Resolve refuses the path, when it is missing, empty, cut short, not JSON, lacks the count or the product, or
    // names a product outside the catalogue (productCount entries). A negative count reads 0.
    static std::optional<core::ShelfData> Read(const std::filesystem::path& path, int productCount);
    // The record's JSON text: {"itemData":{"instanceID":n},"ItemCount":n,"myitemName":n}.
    static std::string ToText(const core::ShelfData& record);
    // Replaces the file (found through Resolve, its folder created) atomically; false (logged)
    // when Resolve refuses the path or the write fails.
    static bool Write(const std::filesystem::path& path, const core::ShelfData& record);
};

}  // namespace shopfloor

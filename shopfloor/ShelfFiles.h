#pragma once
// The content files of shelf rows: one small JSON file per row in the data folder's
// "ShelfData" folder, found through the path the settings store keeps under the row's key.
//
// The stored path comes from a file on the player's device, so it is checked before every use:
// a path that does not lie inside "ShelfData" is never read or written.
#include <filesystem>
#include <optional>
#include <string>

#include "core/ShelfData.h"

namespace shopfloor {

class ShelfFiles {
public:
    static constexpr const char* kFolderName = "ShelfData";
    static constexpr const char* kFilePrefix = "MyDataAsset_";

    // The data folder's "ShelfData" folder (not created here).
    static std::filesystem::path Folder();
    // A fresh file name in that folder: "MyDataAsset_" + a new GUID + ".json".
    static std::filesystem::path NewFilePath();
    // True when the path names something strictly inside the "ShelfData" folder.
    static bool IsShelfPath(const std::filesystem::path& path);

    // The record in the file, bound to no catalogue entry. Nullopt, with an error naming the
    // file, when it is missing, empty, cut short, not JSON, lacks the count or the product, or
    // names a product outside the catalogue (productCount entries). A negative count reads 0.
    static std::optional<core::ShelfData> Read(const std::filesystem::path& path, int productCount);
    // The record's JSON text: {"itemData":{"instanceID":n},"ItemCount":n,"myitemName":n}.
    static std::string ToText(const core::ShelfData& record);
    // Replaces the file atomically; false (logged) on failure.
    static bool Write(const std::filesystem::path& path, const core::ShelfData& record);
};

}  // namespace shopfloor

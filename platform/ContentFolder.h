#pragma once
// Where the game's authored content lives (catalogue, level table, store layout): the data/
// folder of the source tree by default, or $TOYSTORE_CONTENT_DIR. Read-only at run time; the
// player's progress lives in the DataFolder instead.
#include <filesystem>
#include <string_view>

namespace platform {

class ContentFolder {
public:
    static constexpr const char* kEnvVar = "TOYSTORE_CONTENT_DIR";
    static std::filesystem::path Path();
    // Path() / name.
    static std::filesystem::path File(std::string_view name);
    // Tests point this at a folder of their own; an empty path goes back to the default.
    static void SetPath(const std::filesystem::path& folder);
};

}  // namespace platform

#pragma once
// The one folder per user where the game keeps its settings store and its JSON files, the
// desktop counterpart of a phone app's persistent data path.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DataFolder {
public:
    static constexpr const char* kPrefsFileName = "prefs.db";
    static constexpr const char* kEnvVar = "TOYSTORE_DATA_DIR";

    // Where the folder is, without creating it or changing the current one. First match wins:
    // commandLineDir (the --data-dir option), $TOYSTORE_DATA_DIR, $XDG_DATA_HOME/toystore
    // (only when absolute), $HOME/.local/share/toystore, else ./toystore-data with a warning.
    // Empty values count as unset. The result is absolute and lexically normal.
    static std::filesystem::path Resolve(const std::optional<std::string>& commandLineDir = std::nullopt);

    // Resolves, creates the folder and makes it the current one. False (logged) when it cannot be
    // created; it still becomes current, so later writes report their own errors.
    static bool Use(const std::optional<std::string>& commandLineDir = std::nullopt);

    // Makes the given folder current and creates it (tests point this at a temporary folder).
    static bool SetPath(const std::filesystem::path& folder);

    // The current folder. The first call without Use or SetPath resolves it from the
    // environment and creates it.
    static std::filesystem::path Path();

    // Path() / "prefs.db".
    static std::filesystem::path PrefsFile();
    // The store's file and SQLite's companions ("prefs.db", "prefs.db-wal", "prefs.db-shm").
    static std::vector<std::string> PrefsFileNames();

    // The value of "--data-dir DIR" or "--data-dir=DIR" in a command line, if present.
    static std::optional<std::string> CommandLineOption(int argc, const char* const* argv);

    // True when candidate names something strictly inside Path() / subfolder, judged after
    // resolving symbolic links of the part that exists and normalising the rest, so "..", and
    // links that lead elsewhere, cannot escape. A relative candidate is taken relative to the
    // data folder (not to the process's working folder). An empty subfolder means the data
    // folder itself; a subfolder that itself leads outside the data folder contains nothing.
    static bool Contains(const std::filesystem::path& subfolder, const std::filesystem::path& candidate);

    // The same test against any folder; a relative candidate is taken relative to folder.
    static bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& candidate);
};

}  // namespace platform

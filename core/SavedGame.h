#pragma once
// What the game saves in its data folder besides the settings store: the one list the
// first-run reset deletes and the start-up cleans. Code that writes a saved file or folder takes
// its name from here, so a new save cannot be forgotten by the reset, and nothing the game did
// not make (a player's own files, another program's folders, a repository the folder was
// pointed at) is ever deleted.
#include <array>
#include <filesystem>
#include <string_view>

namespace core {

class SavedGame {
public:
    static constexpr const char* kShelfFolder = "ShelfData";
    static constexpr const char* kOrderFolder = "Order Data";
    static constexpr const char* kRackFile = "rack_save_data.json";
    static constexpr const char* kPlacedItemsFile = "PlacedItems.json";
    static constexpr const char* kCheckoutCustomersFile = "checkout_customers.json";
    static constexpr const char* kNotificationsFile = "notifications.json";
    static constexpr const char* kLeaderboardFile = "leaderboard.json";

    // The layout files' last good copies (written beside them by shopfloor's LayoutFiles).
    static constexpr const char* kRackFileCopy = "rack_save_data.json.last-good";
    static constexpr const char* kPlacedItemsFileCopy = "PlacedItems.json.last-good";
    static constexpr std::array<std::string_view, 9> kEntries = {
        kShelfFolder,           kOrderFolder,       kRackFile,        kPlacedItemsFile,
        kCheckoutCustomersFile, kNotificationsFile, kLeaderboardFile, kRackFileCopy,
        kPlacedItemsFileCopy,
    };

    // The game's own entries that are not the saved game: the analytics service's files (events
    // and revenue not yet reported). The reset keeps them and does not name them as strangers.
    static constexpr std::array<std::string_view, 1> kKeptEntries = {"Analytics"};

    // A listed name, or the temporary file an interrupted atomic write of one left behind.
    static bool IsSavedEntry(std::string_view name);

    // The first-run reset: deletes every saved entry directly in the folder (a symbolic link
    // is removed as a link, never followed) and leaves every other entry alone, naming them in
    // one warning. True when every saved entry is gone; a missing folder is fine.
    static bool DeleteAll(const std::filesystem::path& folder);

    // Removes the temporary files of interrupted atomic writes: those of saved entries in the
    // folder, and any inside the saved folders (real folders only, links are not entered).
    // Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);
};

}  // namespace core

#include "core/SavedGame.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace core {

namespace fs = std::filesystem;
using platform::Files;
using platform::Log;

namespace {

bool IsListed(std::string_view name) {
    return std::find(SavedGame::kEntries.begin(), SavedGame::kEntries.end(), name) != SavedGame::kEntries.end();
}

// The settings store, its journal and the copies of a damaged store kept beside it are the
// game's own but not part of the saved game: the reset clears the store key by key.
bool IsSettingsStore(std::string_view name) {
    return name.starts_with(platform::DataFolder::kPrefsFileName);
}

// Removes one entry without following a link: a link goes as a link, a folder with its
// contents (links inside it are removed, not entered).
bool RemoveEntry(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() == fs::file_type::directory)
        fs::remove_all(path, ec);
    else if (!ec)
        fs::remove(path, ec);
    if (ec) Log::Error("Cannot delete '{}': {}", path.string(), ec.message());
    return !ec;
}

bool IsRealFolder(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

// The names directly in the folder; a folder that cannot be listed gives what was read.
std::vector<std::string> EntryNames(const fs::path& folder, bool& ok) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) names.push_back(it->path().filename().string());
    if (ec) {
        Log::Error("Cannot list folder '{}': {}", folder.string(), ec.message());
        ok = false;
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string NameList(const std::vector<std::string>& names) {
    constexpr size_t kShown = 20;
    std::string text;
    for (size_t i = 0; i < names.size() && i < kShown; ++i) text += (i ? ", '" : "'") + names[i] + "'";
    if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
    return text;
}

}  // namespace

bool SavedGame::IsSavedEntry(std::string_view name) {
    if (IsListed(name)) return true;
    auto target = Files::TemporaryTarget(name);
    return target && IsListed(*target);
}

bool SavedGame::DeleteAll(const fs::path& folder) {
    if (!IsRealFolder(folder)) {
        if (Files::Exists(folder)) Log::Error("Cannot reset the saved game: '{}' is not a folder", folder.string());
        return !Files::Exists(folder);
    }
    bool ok = true;
    std::vector<std::string> leftAlone;
    for (const std::string& name : EntryNames(folder, ok)) {
        if (IsSavedEntry(name))
            ok = RemoveEntry(folder / name) && ok;
        else if (!IsSettingsStore(name))
            leftAlone.push_back(name);
    }
    if (!leftAlone.empty())
        Log::Warning("The data folder '{}' holds {} entries the game did not make; they were left alone: {}",
                     folder.string(), leftAlone.size(), NameList(leftAlone));
    return ok;
}

int SavedGame::RemoveStaleTemporaries(const fs::path& folder) {
    if (!IsRealFolder(folder)) return 0;
    int removed = 0;
    bool ok = true;
    auto remove = [&](const fs::path& path) {
        if (RemoveEntry(path)) ++removed;
    };
    for (const std::string& name : EntryNames(folder, ok)) {
        if (!IsListed(name)) {
            if (IsSavedEntry(name)) remove(folder / name);
            continue;
        }
        const fs::path saved = folder / name;
        if (!IsRealFolder(saved)) continue;
        for (const std::string& inner : EntryNames(saved, ok))
            if (Files::IsTemporaryName(inner)) remove(saved / inner);
    }
    if (removed > 0) Log::Info("Removed {} temporary files left by interrupted saves", removed);
    return removed;
}

}  // namespace core

/*
 * Finds and creates the per-user save folder and tells whether a path lies inside it. The current
 * folder is one mutex-guarded value: Use or SetPath fills it, and otherwise the first Path call
 * resolves it from the environment. Contains and IsInside walk the real file system through
 * Canonical, compare the results component by component, and answer false when a path cannot be
 * worked out. CommandLineOption touches none of this state; its result has the form that Use and
 * Resolve accept.
 */
#include "platform/DataFolder.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>

#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex gMutex;
std::optional<fs::path> gCurrent;

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Works on the spelling alone: "/a/b/../c" becomes "/a/c" even if b is a symbolic link. Canonical
// is the one to use where links matter.
fs::path MakeAbsolute(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) absolute = p;
    absolute = absolute.lexically_normal();
    // "a/b/" normalises to "a/b/" with an empty last element; drop it so comparisons and
    // joins behave the same with or without the slash.
    if (absolute.has_parent_path() && absolute.filename().empty()) absolute = absolute.parent_path();
    return absolute;
}

// Resolves the path the way the kernel will when the game opens it: component by component,
// following every symbolic link (dangling ones too, since writing through one creates its
// target) and applying ".." to the folder actually reached, not to the spelling.
std::optional<fs::path> Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) return std::nullopt;
    const fs::path relative = absolute.relative_path();
    std::deque<fs::path> todo(relative.begin(), relative.end());
    fs::path result = absolute.root_path();
    int links = 0;
    while (!todo.empty()) {
        fs::path part = std::move(todo.front());
        todo.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // The parent of the root is the root itself, so surplus ".." parts cannot climb above
            // it.
            result = result.parent_path();
            continue;
        }
        fs::path next = result / part;
        fs::file_status status = fs::symlink_status(next, ec);
        // A missing component is not a failure: it is appended as spelled, so a file that has yet
        // to be created can still be checked. Other errors, such as a folder that may not be
        // searched, give no answer.
        if (ec && status.type() != fs::file_type::not_found) return std::nullopt;
        if (status.type() != fs::file_type::symlink) {
            result = std::move(next);
            continue;
        }
        if (++links > 40) return std::nullopt;  // a loop of links
        fs::path target = fs::read_symlink(next, ec);
        if (ec) return std::nullopt;
        const fs::path targetParts = target.relative_path();
        // The link's own parts go in front of what is left, because they may hold further links or
        // "..". With result at /home/u, a link to "../x" leaves result alone and leads to /home/x,
        // while a link to /mnt/d restarts from the root.
        todo.insert(todo.begin(), targetParts.begin(), targetParts.end());
        if (target.is_absolute()) result = target.root_path();
    }
    return result;
}

// Comparing whole components rather than characters keeps /a/bc from counting as under /a/b. Equal
// paths give false, since nothing of the candidate is left over.
bool IsStrictlyUnder(const fs::path& base, const fs::path& candidate) {
    auto b = base.begin(), c = candidate.begin();
    for (; b != base.end(); ++b, ++c) {
        if (c == candidate.end() || *b != *c) return false;
    }
    return c != candidate.end();
}

}  // namespace

fs::path DataFolder::Resolve(const std::optional<std::string>& commandLineDir) {
    if (commandLineDir && !commandLineDir->empty()) return MakeAbsolute(*commandLineDir);
    if (auto dir = Env(kEnvVar)) return MakeAbsolute(*dir);
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return MakeAbsolute(fs::path(*xdg) / "toystore");
    }
    if (auto home = Env("HOME")) return MakeAbsolute(fs::path(*home) / ".local" / "share" / "toystore");
    fs::path fallback = MakeAbsolute("toystore-data");
    Log::Warning("No HOME or data folder setting; keeping saved data in '{}'", fallback.string());
    return fallback;
}

bool DataFolder::Use(const std::optional<std::string>& commandLineDir) {
    return SetPath(Resolve(commandLineDir));
}

bool DataFolder::SetPath(const fs::path& folder) {
    fs::path absolute = MakeAbsolute(folder);
    {
        // Set before the folder is created, so it stays current even when creation fails. The lock
        // ends before the file work and logging begin.
        std::lock_guard lock(gMutex);
        gCurrent = absolute;
    }
    if (!Files::CreateFolder(absolute)) {
        Log::Error("The data folder '{}' cannot be created; saved data will not be kept", absolute.string());
        return false;
    }
    return true;
}

fs::path DataFolder::Path() {
    {
        // The lock must be released before SetPath below, which takes the same non-recursive mutex
        // and would otherwise deadlock.
        std::lock_guard lock(gMutex);
        if (gCurrent) return *gCurrent;
    }
    fs::path resolved = Resolve();
    Log::Info("Data folder: '{}'", resolved.string());
    SetPath(resolved);
    return resolved;
}

fs::path DataFolder::PrefsFile() {
    return Path() / kPrefsFileName;
}

std::vector<std::string> DataFolder::PrefsFileNames() {
    const std::string name = kPrefsFileName;
    return {name, name + "-wal", name + "-shm"};
}

// The last usable occurrence wins: "--data-dir=a --data-dir b" gives b. A trailing "--data-dir"
// without a value is logged and leaves an earlier value in place.
std::optional<std::string> DataFolder::CommandLineOption(int argc, const char* const* argv) {
    constexpr std::string_view kOption = "--data-dir";
    std::optional<std::string> found;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        std::string_view arg = argv[i];
        if (arg == kOption) {
            if (i + 1 < argc && argv[i + 1] != nullptr) {
                found = argv[++i];
            } else {
                Log::Error("The option --data-dir needs a folder");
            }
        } else if (arg.size() > kOption.size() && arg.substr(0, kOption.size()) == kOption &&
                   arg[kOption.size()] == '=') {
            // The +1 skips the '='. A bare "--data-dir=" yields an empty string, which Resolve
            // treats as unset.
            found = std::string(arg.substr(kOption.size() + 1));
        }
    }
    return found;
}

bool DataFolder::IsInside(const fs::path& folder, const fs::path& candidate) {
    if (candidate.empty() || folder.empty()) return false;
    auto base = Canonical(folder);
    auto target = Canonical(candidate.is_absolute() ? candidate : folder / candidate);
    if (!base || !target) {
        Log::Warning("Cannot check whether '{}' lies in '{}'", candidate.string(), folder.string());
        return false;
    }
    return IsStrictlyUnder(*base, *target);
}

bool DataFolder::Contains(const fs::path& subfolder, const fs::path& candidate) {
    const fs::path root = Path();
    const fs::path base = root / subfolder;
    if (!subfolder.empty()) {
        // A subfolder may itself hold ".." or be a link, so it has to resolve to the root or below
        // it before the candidate is looked at.
        auto rootC = Canonical(root), baseC = Canonical(base);
        if (!rootC || !baseC || !(*rootC == *baseC || IsStrictlyUnder(*rootC, *baseC))) return false;
    }
    // A relative candidate is joined to the root, not to base: for subfolder "saves" the candidate
    // is spelled "saves/a.json", not "a.json".
    return IsInside(base, candidate.is_absolute() ? candidate : root / candidate);
}

}  // namespace platform

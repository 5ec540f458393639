#pragma once
// Whole-file access to the persistent data folder. Failures are logged and reported through the
// return value; nothing here throws.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Files {
public:
    enum class Durability {
        // The file and its folder entry are on disk when WriteAllText returns.
        Synced,
        // Same atomic replacement but without fsync: survives a crash of the game, not a power
        // cut. Only for throwaway files and for measuring what the fsyncs cost.
        Unsynced,
    };

    // True if a file or folder exists at the path. Never logs.
    static bool Exists(const std::filesystem::path& path);
    static bool IsFile(const std::filesystem::path& path);
    static bool IsFolder(const std::filesystem::path& path);

    // The most a read takes: 64 MiB, far above anything the game writes or ships.
    static constexpr size_t kMaxReadBytes = 64u << 20;

    // The file's bytes, or nullopt with a logged error when it is missing, not a regular file,
    // larger than kMaxReadBytes or unreadable. Check Exists first where a missing file is a normal case.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);

    // Replaces the file atomically: the text goes to a temporary file in the same folder, which
    // is synced and renamed over the old one, then the folder is synced. A reader sees either
    // the old file or the new one, never a mix. Missing folders are created. On failure the
    // old file is untouched, the temporary file is removed, an error is logged and false returned.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text,
                             Durability durability = Durability::Synced);

    // The pieces of WriteAllText, for the save transaction. WriteTemporary writes the text to a
    // fresh temporary file beside path (folders created) and, when synced, syncs it; the
    // temporary's path, or nullopt with an error logged. Replace renames a temporary file over
    // its target and syncs the folder; DeleteTemporary removes one without a word.
    static std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& path, std::string_view text,
                                                                Durability durability = Durability::Synced);
    static bool Replace(const std::filesystem::path& temporary, const std::filesystem::path& path,
                        Durability durability = Durability::Synced);
    static void DeleteTemporary(const std::filesystem::path& temporary);
    // Syncs the folder holding path, so a removal in it survives a power cut. False on failure.
    static bool SyncFolderOf(const std::filesystem::path& path);
    // The size of a regular file in bytes; 0 for anything else.
    static std::uintmax_t SizeOf(const std::filesystem::path& path);
    // Moves a damaged file out of the way as "<name>.corrupt-<UTC time>" (with "-<n>" added
    // when that is taken), without following a link. The new path, or nullopt (logged).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

    // Names (not paths) of the regular files directly in the folder, sorted bytewise. Temporary
    // files left by an interrupted WriteAllText are not listed. A missing folder lists nothing
    // without a message; a path that is not a folder or cannot be read logs an error.
    static std::vector<std::string> ListFiles(const std::filesystem::path& folder);

    // Removes one file. True when no file is left at the path (a missing file is fine);
    // a folder at the path is refused with an error.
    static bool DeleteFile(const std::filesystem::path& path);
    // Removes a folder with everything in it. True when nothing is left (missing is fine).
    static bool DeleteFolder(const std::filesystem::path& folder);
    // A path in the folder for a new file, prefix + a new GUID + suffix, that no file has (nor is
    // about to have in the open save): a headless run draws its GUIDs from the seeded stream
    // again in every session, and a drawn name already in use would make two records share a file.
    static std::filesystem::path NewFileIn(const std::filesystem::path& folder, std::string_view prefix,
                                           std::string_view suffix);
    // Creates the folder and its parents. True when the folder exists afterwards.
    static bool CreateFolder(const std::filesystem::path& folder);
    // Whether a new file can be made in the existing folder right now (tried with an empty
    // temporary file that is removed at once); quiet, for a check that is repeated.
    static bool CanWriteIn(const std::filesystem::path& folder);
    // Removes every file and subfolder directly in the folder except the entries whose names are
    // listed in keep. The folder itself stays. Never for the data folder, which may hold what is
    // not the game's: the game resets its save by its own list of saved entries.
    // True when everything not kept is gone; a missing folder is fine.
    static bool DeleteAllIn(const std::filesystem::path& folder, const std::vector<std::string>& keep = {});

    // True for the names WriteAllText gives its temporary files: "." + target + ".tmp-" + the
    // writer's process id + "-" + a counter.
    static bool IsTemporaryName(std::string_view name);
    // The name of the file a temporary file was written for; nullopt for any other name.
    static std::optional<std::string> TemporaryTarget(std::string_view name);
};

}  // namespace platform

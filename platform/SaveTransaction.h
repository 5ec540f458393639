#pragma once
// The one way the game's save changes: everything an event writes (settings-store values and
// whole files) is collected while a transaction is open and reaches the disk together, so a
// crash at any moment leaves the save as it was before the event or as it is after it.
//
// While a transaction is open, Files::WriteAllText and Files::DeleteFile only note the new text
// or the removal, and the settings store keeps its changes in memory. Reads through Files see
// the files as the event left them. At the end of the outermost scope the transaction commits:
//
//   1. every new text is written to a temporary file beside its file and synced, then a
//      journal ("save-journal.json" in the data folder) naming every rename, removal and
//      settings value is written and synced;
//   2. the temporary files are renamed over their files, the removed files go, and the
//      settings values are written in one settings-store transaction, which is synced;
//   3. the journal is removed.
//
// A start that finds a journal does step 2 again before anything loads (RollForward): a crash
// after step 1 ends with the whole event on disk, one before it with none of it. Scopes nest:
// an inner one joins the outer one. The engine opens one around every frame, pause and quit.
//
// A save that cannot be written (a full disk, a folder that cannot be written) changes nothing
// on disk, is logged, and is carried into the next transaction, so what the game showed as done
// reaches the disk as soon as saving works again; Failing() says so meanwhile.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prefs.h"

namespace platform {

class SaveTransaction {
public:
    static constexpr const char* kJournalName = "save-journal.json";

    // Opens a transaction on the current settings store, or joins the one already open.
    SaveTransaction();
    // The outermost scope commits.
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // True while a transaction collects writes (and is not being committed).
    static bool Open();

    // A save composed from what the event left: it runs just before the transaction commits
    // (after everything else the frame did), and its writes join the commit. Without an open
    // transaction it runs at once.
    static void BeforeCommit(std::function<void()> compose);

    // Called by Files and Prefs while a transaction is open; files outside the data folder are
    // not the save's and are left to them (false). StageWrite notes the new text of a file,
    // StageDelete its removal.
    static bool StageWrite(const std::filesystem::path& path, std::string_view text);
    static bool StageDelete(const std::filesystem::path& path);
    // The settings store's changes: a value, or nullopt for a deleted key. True when the
    // transaction took it (the store is the one the transaction is on).
    static bool StagePref(const Prefs& prefs, std::string_view key, const std::optional<PrefValue>& value);
    // Drops the staged settings changes of keys for which drop is true (a reset deleting them).
    static void DropPrefs(const Prefs& prefs, const std::function<bool(const std::string&)>& drop);

    // What the open transaction says about a file: its staged text, "removed", or nothing.
    enum class Staged { None, Written, Removed };
    static Staged StateOf(const std::filesystem::path& path, std::string* text = nullptr);
    // The names of files staged in the folder (written ones to add, removed ones to take away).
    static void AdjustListing(const std::filesystem::path& folder, std::vector<std::string>& names);

    // Finishes what a journal in the data folder describes (see above) and removes it. A
    // journal that cannot be read is moved aside as "<name>.corrupt-<time>" with an error.
    // False when a journal was found and could not be applied in full.
    static bool RollForward(const std::filesystem::path& dataFolder, Prefs& prefs);

    // For tests of crash safety: the hook is called after every durable write the game makes
    // (a synced file, a rename, a removal, a settings-store write); whole is true when the disk
    // holds a finished save after it (a write outside a transaction, or the end of a commit).
    // When the hook returns false the disk stops there, as if the game had been killed: nothing
    // written later reaches it until the hook is set again.
    using WriteHook = std::function<bool(std::string_view what, bool whole)>;
    static void SetWriteHook(WriteHook hook);
    static void NoteDurableWrite(std::string_view what);
    static bool DiskStopped();

    // True from a save that could not be written until one is written again.
    static bool Failing();
    // A settings store going away takes its unwritten changes with it.
    static void Forget(const Prefs& prefs);

    // What an open transaction holds (one per thread: a worker's write never joins the main
    // thread's event).
    struct FileChange {
        std::filesystem::path target;
        std::optional<std::string> text;  // nullopt for a removal
    };
    struct State {
        Prefs* prefs = nullptr;
        int depth = 0;
        std::vector<FileChange> files;  // in the order first staged
        std::map<std::string, std::optional<PrefValue>> values;
        std::vector<std::function<void()>> composers;
    };

private:
    static State* Current();
    static FileChange* Find(State& state, const std::filesystem::path& target);
    static void Commit(State& state);
};

}  // namespace platform

/*
 * Gathers the file and settings changes of one event in memory and puts them on the disk as a
 * unit. Nested SaveTransaction objects on a thread share one State; the outermost destructor runs
 * the composers and then Commit. Commit writes temporary files, then a journal naming every
 * change, then applies the changes and removes the journal. A failure before the journal exists
 * carries the State into the thread's next transaction; a later one leaves the journal for
 * RollForward, which checks it in full before repeating its changes.
 */
#include "platform/SaveTransaction.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace platform {

namespace fs = std::filesystem;
using Json = OrderedJson;

namespace {

// The open transaction of this thread, or null. The nesting depth lives in the State, so inner
// objects hold nothing of their own.
thread_local SaveTransaction::State* gState = nullptr;
// Set while a transaction commits: its own writes go straight to the disk.
thread_local bool gCommitting = false;
// A save that could not be written, waiting for the next transaction.
thread_local SaveTransaction::State* gCarried = nullptr;
// True from a failed commit until one succeeds, so the "cannot save" error is logged once per run
// of failures. Unlike the pointers above, it is shared by all threads.
bool gFailing = false;

SaveTransaction::WriteHook& Hook() {
    static SaveTransaction::WriteHook hook;
    return hook;
}
bool gStopped = false;

// Once the hook answers false, gStopped stays set and the hook is not asked again until
// SetWriteHook installs another.
void Note(std::string_view what, bool whole) {
    auto& hook = Hook();
    if (gStopped || !hook) return;
    if (!hook(what, whole)) gStopped = true;
}

// A journal lists what the game itself wrote; it names no more entries than a save holds.
constexpr size_t kMostJournalEntries = 100'000;
// 64 MiB, compared with the file's size before any of it is read into memory.
constexpr size_t kMostJournalBytes = 64u << 20;

// Only the save joins a transaction: what the game writes elsewhere (a state dump) is its own.
bool InSave(const fs::path& path) {
    return DataFolder::IsInside(DataFolder::Path(), path);
}

// The field name records the type, so a float 3 comes back as a float and not an int. An entry
// with only a "key" means the setting is removed.
Json PrefJson(const std::string& key, const std::optional<PrefValue>& value) {
    Json entry = {{"key", key}};
    if (!value) return entry;
    if (const int* i = std::get_if<int>(&*value))
        entry["int"] = *i;
    else if (const float* f = std::get_if<float>(&*value))
        entry["float"] = static_cast<double>(*f);  // exact: every float is a double
    else
        entry["string"] = std::get<std::string>(*value);
    return entry;
}

// One settings change read back from a journal; nullopt when the entry is not one.
std::optional<std::pair<std::string, std::optional<PrefValue>>> PrefFromJson(const Json& entry) {
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) return std::nullopt;
    std::pair<std::string, std::optional<PrefValue>> change{entry["key"].get<std::string>(), std::nullopt};
    if (const auto i = entry.find("int"); i != entry.end()) {
        // A number such as 3000000000 does not fit an int and makes the entry invalid, rather than
        // wrapping to another value.
        if (!i->is_number_integer() || !std::in_range<int>(i->get<long long>())) return std::nullopt;
        change.second = PrefValue(std::in_place_type<int>, static_cast<int>(i->get<long long>()));
    } else if (const auto f = entry.find("float"); f != entry.end()) {
        if (!f->is_number()) return std::nullopt;
        change.second = PrefValue(std::in_place_type<float>, static_cast<float>(f->get<double>()));
    } else if (const auto t = entry.find("string"); t != entry.end()) {
        if (!t->is_string()) return std::nullopt;
        change.second = PrefValue(std::in_place_type<std::string>, t->get<std::string>());
    }
    return change;
}

// An empty temporary path marks a deletion. RollForward repeats every change in a journal,
// including those that had already landed, so a finished rename has to count as success here.
bool ApplyFile(const fs::path& target, const fs::path& temporary) {
    if (temporary.empty()) return Files::DeleteFile(target);
    // Gone already: an earlier attempt renamed it.
    if (!Files::IsFile(temporary)) return true;
    return Files::Replace(temporary, target);
}

void DeleteTemporaries(const std::vector<fs::path>& temporaries) {
    for (const fs::path& temporary : temporaries)
        if (!temporary.empty()) Files::DeleteTemporary(temporary);
}

}  // namespace

SaveTransaction::SaveTransaction() {
    // Objects made while a commit or roll-forward is running neither open a State nor count
    // towards a depth; the destructor makes the same test.
    if (gCommitting) return;
    if (!gState) {
        // A save that could not be written comes first: this event goes on from it.
        gState = gCarried && gCarried->prefs == &Prefs::Current() ? gCarried : new State;
        // A carried save that belongs to another Prefs object cannot be continued by this event
        // and is discarded.
        if (gCarried && gCarried != gState) delete gCarried;
        // gState owns the carried State from here on. If gCarried still pointed at it, the
        // destructor would take it for unsaved and not free it after a successful commit.
        gCarried = nullptr;
        gState->prefs = &Prefs::Current();
        gState->depth = 0;
    }
    ++gState->depth;
}

SaveTransaction::~SaveTransaction() {
    if (gCommitting || !gState) return;
    // The composers run while the depth is still 1, so a transaction opened inside one nests at 2
    // and closes without committing.
    if (gState->depth == 1) {
        // Composed saves may write and ask for more; all of them join this commit.
        while (!gState->composers.empty()) {
            // Swapped out before the calls, because a composer may register another one and would
            // otherwise change the list being walked. The outer loop picks up the new ones.
            std::vector<std::function<void()>> composers;
            composers.swap(gState->composers);
            for (auto& compose : composers) compose();
        }
    }
    if (--gState->depth > 0) return;
    State* state = gState;
    gState = nullptr;
    Commit(*state);
    // Commit points gCarried at this State when nothing of it could be applied; it must then
    // outlive this call.
    if (state != gCarried) delete state;
}

bool SaveTransaction::Open() {
    return gState != nullptr && !gCommitting;
}

// With a transaction open, the composer waits until the outermost one closes, so it sees
// everything the event changed. With none open it runs at once.
void SaveTransaction::BeforeCommit(std::function<void()> compose) {
    if (State* state = Current())
        state->composers.push_back(std::move(compose));
    else
        compose();
}

SaveTransaction::State* SaveTransaction::Current() {
    return Open() ? gState : nullptr;
}

// Paths are compared as they are written, so callers pass normalised ones: "a/./b" and "a/b" must
// meet in a single entry.
SaveTransaction::FileChange* SaveTransaction::Find(State& state, const fs::path& target) {
    for (FileChange& change : state.files)
        if (change.target == target) return &change;
    return nullptr;
}

// False means nothing was staged: no transaction is open, or the path lies outside the data
// folder.
bool SaveTransaction::StageWrite(const fs::path& path, std::string_view text) {
    State* state = Current();
    if (!state || !InSave(path)) return false;
    const fs::path target = path.lexically_normal();
    FileChange* change = Find(*state, target);
    if (!change) {
        state->files.push_back({target, std::nullopt});
        change = &state->files.back();
    }
    // Written again in the same event: only the last text counts.
    change->text = std::string(text);
    return true;
}

// An entry without text stands for a removal. It replaces any text staged earlier for the same
// file, and a later StageWrite turns it back into a write.
bool SaveTransaction::StageDelete(const fs::path& path) {
    State* state = Current();
    if (!state || !InSave(path)) return false;
    const fs::path target = path.lexically_normal();
    FileChange* change = Find(*state, target);
    if (!change)
        state->files.push_back({target, std::nullopt});
    else
        change->text.reset();
    return true;
}

// Accepts only the Prefs the transaction was opened for. An empty value is stored as a removal,
// and a later value for the same key replaces the earlier one.
bool SaveTransaction::StagePref(const Prefs& prefs, std::string_view key, const std::optional<PrefValue>& value) {
    State* state = Current();
    if (!state || state->prefs != &prefs) return false;
    state->values[std::string(key)] = value;
    return true;
}

// Forgets staged changes whose key matches; it does not stage a removal of those settings.
void SaveTransaction::DropPrefs(const Prefs& prefs, const std::function<bool(const std::string&)>& drop) {
    State* state = Current();
    if (!state || state->prefs != &prefs) return;
    std::erase_if(state->values, [&](const auto& entry) { return drop(entry.first); });
}

// None means this transaction has no say about the file, which differs from Removed. The text is
// filled in only for Written.
SaveTransaction::Staged SaveTransaction::StateOf(const fs::path& path, std::string* text) {
    State* state = Current();
    if (!state) return Staged::None;
    const FileChange* change = Find(*state, path.lexically_normal());
    if (!change) return Staged::None;
    if (!change->text) return Staged::Removed;
    if (text) *text = *change->text;
    return Staged::Written;
}

// Makes a folder listing agree with the staged changes. The names must arrive sorted, since the
// binary search relies on it, and they stay sorted: with "a" and "c" listed, a staged write of "b"
// goes between them and a staged removal of "c" takes it out. Only direct children of the folder
// count.
void SaveTransaction::AdjustListing(const fs::path& folder, std::vector<std::string>& names) {
    State* state = Current();
    if (!state) return;
    const fs::path normal = folder.lexically_normal();
    for (const FileChange& change : state->files) {
        if (change.target.parent_path() != normal) continue;
        const std::string name = change.target.filename().string();
        const auto at = std::lower_bound(names.begin(), names.end(), name);
        const bool listed = at != names.end() && *at == name;
        if (!change.text && listed) names.erase(at);
        if (change.text && !listed) names.insert(at, name);
    }
}

// The journal is the turning point. Until it is written, any failure deletes the temporaries and
// keeps the whole State; afterwards the changes are applied and whatever did not land is left to
// the journal.
void SaveTransaction::Commit(State& state) {
    if (state.files.empty() && state.values.empty()) return;
    gCommitting = true;
    const fs::path folder = DataFolder::Path();
    // Every new text to its temporary file first: one that cannot be written leaves the whole
    // event off the disk, to be tried again with the next one.
    std::vector<fs::path> temporaries;
    // Each early exit after gCommitting is set must go through here, or later saves on this thread
    // would bypass their transactions.
    auto carry = [&](const std::string& what) {
        DeleteTemporaries(temporaries);
        if (!gFailing)
            Log::Error("The game cannot save: {}; the change is kept and saved once saving works again", what);
        gFailing = true;
        gCarried = &state;
        gCommitting = false;
    };
    for (const FileChange& change : state.files) {
        // Added before the write is tried, so temporaries[i] always belongs to files[i]; it stays
        // empty for a deletion.
        temporaries.emplace_back();
        if (!change.text) continue;
        std::optional<fs::path> temporary = Files::WriteTemporary(change.target, *change.text);
        if (!temporary) return carry("'" + change.target.string() + "' could not be written");
        temporaries.back() = *temporary;
    }
    Json files = Json::array(), prefs = Json::array();
    for (size_t i = 0; i < state.files.size(); ++i) {
        // Paths are stored relative to the data folder, and RollForward joins them to the folder
        // it is given.
        Json entry = {{"target", state.files[i].target.lexically_relative(folder).string()}};
        if (!temporaries[i].empty()) entry["temporary"] = temporaries[i].lexically_relative(folder).string();
        files.push_back(std::move(entry));
    }
    for (const auto& [key, value] : state.values) prefs.push_back(PrefJson(key, value));
    const fs::path journal = folder / kJournalName;
    // Without its journal the event must not half-happen: nothing of it is applied.
    if (!Files::WriteAllText(journal, Json{{"files", files}, {"prefs", prefs}}.dump()))
        return carry("the save journal could not be written");
    bool ok = true;
    // ApplyFile stands before "&& ok" so that one failure does not skip the remaining files.
    for (size_t i = 0; i < state.files.size(); ++i) ok = ApplyFile(state.files[i].target, temporaries[i]) && ok;
    std::vector<std::pair<std::string, std::optional<PrefValue>>> values(state.values.begin(), state.values.end());
    if (!values.empty() && state.prefs) ok = state.prefs->WriteAll(values) && ok;
    // A journal whose changes did not all land stays, so the next start finishes them.
    if (ok && !gStopped) {
        std::error_code ec;
        fs::remove(journal, ec);
        Files::SyncFolderOf(journal);
        Note("journal removed", true);
    } else if (!ok) {
        Log::Error("The game could not save in full; the save journal '{}' is kept for the next start", journal.string());
    }
    if (ok && gFailing) Log::Info("The game saves again");
    gFailing = !ok;
    gCommitting = false;
}

bool SaveTransaction::Failing() {
    return gFailing;
}

// The carried State refers to its Prefs by address, so it has to go before that object does. Only
// the calling thread's carried save is looked at.
void SaveTransaction::Forget(const Prefs& prefs) {
    if (gCarried && gCarried->prefs == &prefs) {
        Log::Error("The game closes with a change it could not save");
        delete gCarried;
        gCarried = nullptr;
    }
}

// True when there was no journal or all of it landed. False either when the journal was refused,
// with nothing applied, or when some change failed, in which case the journal stays for another
// try.
bool SaveTransaction::RollForward(const fs::path& dataFolder, Prefs& prefs) {
    const fs::path journal = dataFolder / kJournalName;
    if (!Files::Exists(journal)) return true;
    // Makes the writes below go straight to the disk instead of being staged.
    gCommitting = true;
    // Every refusal leaves through here, which also clears gCommitting again.
    auto moveAside = [&](const std::string& why) {
        const std::optional<fs::path> aside = Files::MoveAside(journal);
        Log::Error("The save journal '{}' {}; {}, the save stays as it is", journal.string(), why,
                   aside ? "moved aside as '" + aside->filename().string() + "'" : std::string("left in place"));
        gCommitting = false;
        return false;
    };
    if (!Files::IsFile(journal) || Files::SizeOf(journal) > kMostJournalBytes)
        return moveAside("is not a journal the game writes");
    std::optional<std::string> text = Files::ReadAllText(journal);
    std::string error;
    const std::optional<Json> document = text ? jsonrecord::ParseDocument(*text, &error) : std::nullopt;
    if (!document || !document->is_object() || !document->contains("files") || !document->contains("prefs") ||
        !document->at("files").is_array() || !document->at("prefs").is_array())
        return moveAside("cannot be read");
    const Json& files = document->at("files");
    const Json& values = document->at("prefs");
    if (files.size() + values.size() > kMostJournalEntries) return moveAside("holds more entries than a save has");

    // Check everything first: a journal that names a file outside the data folder, or a
    // temporary file that is not the one for its target, is not the game's.
    std::vector<std::pair<fs::path, fs::path>> changes;
    for (const auto& entry : files) {
        if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string())
            return moveAside("names a file it does not describe");
        // Normalising first lets the folder check below see where the path really leads:
        // "slots/../../x" becomes a path above the data folder and is refused. An absolute path
        // replaces the folder when joined and is judged by the same check.
        const fs::path target = (dataFolder / entry["target"].get<std::string>()).lexically_normal();
        fs::path temporary;
        if (entry.contains("temporary")) {
            if (!entry["temporary"].is_string()) return moveAside("names a file it does not describe");
            temporary = (dataFolder / entry["temporary"].get<std::string>()).lexically_normal();
            if (temporary.parent_path() != target.parent_path() ||
                Files::TemporaryTarget(temporary.filename().string()) != target.filename().string())
                return moveAside("names a temporary file that is not its target's");
        }
        // The journal may not name itself, as applying that entry would replace or delete the
        // record being worked through.
        if (!DataFolder::IsInside(dataFolder, target) || target == journal)
            return moveAside("names a file outside the data folder");
        changes.emplace_back(target, temporary);
    }
    // Settings are parsed in full before any file is touched, so a bad value at the end still
    // leaves the save unchanged.
    std::vector<std::pair<std::string, std::optional<PrefValue>>> settings;
    for (const auto& entry : values) {
        auto change = PrefFromJson(entry);
        if (!change) return moveAside("holds a settings value it does not describe");
        settings.push_back(std::move(*change));
    }
    Log::Warning("The game did not finish saving last time; finishing it now ({} files, {} settings)", changes.size(),
                 settings.size());
    bool ok = true;
    for (const auto& [target, temporary] : changes) ok = ApplyFile(target, temporary) && ok;
    if (!settings.empty()) ok = prefs.WriteAll(settings) && ok;
    // Removed only after every change has landed; otherwise the next call finds the journal and
    // goes through it again.
    if (ok) {
        Files::DeleteFile(journal);
        Files::SyncFolderOf(journal);
    }
    gCommitting = false;
    return ok;
}

// A new hook starts with a clean state, even if the previous one had stopped the disk.
void SaveTransaction::SetWriteHook(WriteHook hook) {
    Hook() = std::move(hook);
    gStopped = false;
}

// A write counts as whole only outside a commit and with no transaction open on this thread.
// Writes made during a commit are reported as partial until "journal removed" closes it.
void SaveTransaction::NoteDurableWrite(std::string_view what) {
    Note(what, !gCommitting && gState == nullptr);
}

bool SaveTransaction::DiskStopped() {
    return gStopped;
}

}  // namespace platform

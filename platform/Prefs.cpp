#include "platform/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/SaveTransaction.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex gCurrentMutex;
Prefs* gCurrent = nullptr;

// Damage to the file itself, as opposed to trouble reaching it (permissions, a full disk,
// another process holding a lock), which moving the file aside would not cure.
bool IsDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA;
}

// Another connection holds the file: with the store's exclusive locking mode that is another
// copy of the game running on the same data folder.
bool IsLock(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Why the entry at the store's path cannot be a store, or null when it is a file (or missing).
const char* NotAFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(file, ec);
    if (own.type() == fs::file_type::not_found) return nullptr;
    const fs::file_status target = fs::status(file, ec);
    switch (target.type()) {
        case fs::file_type::regular: return nullptr;
        case fs::file_type::directory: return "it is a folder";
        case fs::file_type::not_found: return "it is a link that leads nowhere";
        case fs::file_type::fifo: return "it is a pipe";
        default: return "it is not a regular file";
    }
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// A stored double as the float the game reads: one beyond a float's range becomes an infinity
// of its sign (the conversion itself would be undefined), which the game's readers repair.
float ToFloat(double d) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (d > kLargest) return std::numeric_limits<float>::infinity();
    if (d < -kLargest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// Text with its exact length, so keys and values may hold any bytes.
std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(const fs::path& file) : file_(file) {
    if (file_.has_parent_path()) Files::CreateFolder(file_.parent_path());
    // SQLite would open a folder, a pipe or a device in the store's place and fail later, and
    // would create the target of a dangling link wherever it points; none of them holds
    // settings, so they are moved aside like a damaged store. A link to a file is followed.
    if (const char* what = NotAFile(file_)) {
        Log::Error("The settings store '{}' is unusable: {}", file_.string(), what);
        MoveAside();
    }
    std::string error;
    bool damaged = false;
    if (OpenDatabase(error, damaged)) return;
    // Closing normally would checkpoint the log into the damaged file and delete the log; the
    // moved-aside copy should keep the bytes as they were found.
    if (damaged && db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDatabase();
    cache_.clear();
    if (locked_) {
        Log::Error("The settings store '{}' is in use by another copy of the game", file_.string());
        return;
    }
    if (damaged) {
        Log::Error("The settings store '{}' is damaged: {}", file_.string(), error);
        MoveAside();
        if (OpenDatabase(error, damaged)) return;
        CloseDatabase();
        cache_.clear();
    }
    // What follows is the caller's to say: the game stops rather than play on a store it cannot keep.
    Log::Error("The settings store '{}' cannot be opened: {}", file_.string(), error);
}

Prefs::~Prefs() {
    SaveTransaction::Forget(*this);
    {
        std::lock_guard lock(gCurrentMutex);
        if (gCurrent == this) gCurrent = nullptr;
    }
    CloseDatabase();
}

Prefs& Prefs::Current() {
    std::lock_guard lock(gCurrentMutex);
    if (gCurrent != nullptr) return *gCurrent;
    static Prefs fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("No settings store is open; settings are kept in memory only");
    }
    return fallback;
}

void Prefs::SetCurrent(Prefs* prefs) {
    std::lock_guard lock(gCurrentMutex);
    gCurrent = prefs;
}

bool Prefs::OpenDatabase(std::string& error, bool& damaged) {
    damaged = false;
    int rc = sqlite3_open_v2(file_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto failed = [&](int code) {
        error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        damaged = IsDamage(code);
        locked_ = IsLock(code);
        return false;
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 500);

    // The game is the file's only user, so it takes the lock once for the whole session instead
    // of locking and unlocking around every write (six fcntl calls per write otherwise). Set
    // before WAL mode, this also keeps the log's index in memory instead of a -shm file.
    rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    // Each write appends one page to the log and every 1000 pages SQLite syncs the log while the
    // caller waits; 1 KB pages instead of 4 KB make that stall (and the disk traffic) four times
    // smaller. It applies to new files only, before WAL mode is switched on.
    rc = sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    // WAL appends each commit to the log with a plain write(), so a commit costs no fsync yet
    // survives a crash of the process; synchronous=NORMAL leaves the fsyncs to checkpoints.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (mode == nullptr || std::string_view(mode) != "wal") {
            Log::Warning("The settings store '{}' runs in {} journal mode instead of WAL", file_.string(),
                         mode != nullptr ? mode : "unknown");
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    // A cut-off file can pass the header checks and fail only on a later page; the store is a
    // few pages, so checking them all costs well under a millisecond.
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (verdict == nullptr || std::string_view(verdict) != "ok") {
            error = std::string("integrity check: ") + (verdict != nullptr ? verdict : "no answer");
            damaged = true;
            sqlite3_finalize(stmt);
            return false;
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return failed(rc);

    rc = sqlite3_exec(
        db_,
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
        " WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = ColumnString(stmt, 0);
        const sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER &&
            sqlite3_column_int64(stmt, 2) >= INT_MIN && sqlite3_column_int64(stmt, 2) <= INT_MAX) {
            cache_.emplace(std::move(key), static_cast<int>(sqlite3_column_int64(stmt, 2)));
        } else if (type == static_cast<int>(PrefType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            cache_.emplace(std::move(key), ToFloat(sqlite3_column_double(stmt, 2)));
        } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
            cache_.emplace(std::move(key), ColumnString(stmt, 2));
        } else {
            Log::Warning("The settings store '{}' has an unreadable entry '{}'; it reads as absent",
                         file_.string(), key);
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return failed(rc);

    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &delete_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc =
            sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr);
    }
    if (rc != SQLITE_OK) return failed(rc);
    return true;
}

void Prefs::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    upsert_ = delete_ = deleteAll_ = nullptr;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Prefs::MoveAside() {
    std::string base = file_.string() + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    // Links count as they are, not by what they point at: a dangling one is still in the way.
    auto present = [&](const fs::path& p) { return fs::symlink_status(p, ec).type() != fs::file_type::not_found; };
    for (int n = 1; present(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    // SQLite finds a database's log by appending "-wal" to its name, so the companions keep that
    // pattern and the moved copy can still be opened as a whole.
    bool ok = true;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path from = file_.string() + suffix;
        if (!present(from)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            Log::Error("Cannot move the damaged settings store file '{}' aside: {}", from.string(),
                       ec.message());
            ok = false;
        }
    }
    if (ok) {
        Log::Error("The damaged settings store '{}' was moved to '{}'; starting with empty settings",
                   file_.string(), target);
    }
}

bool Prefs::IsPersistent() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

bool Prefs::OpenFailed() const {
    std::lock_guard lock(mutex_);
    return !file_.empty() && db_ == nullptr;
}

void Prefs::LogSqlError(const char* what, std::string_view key) const {
    Log::Error("Settings store '{}': {} '{}' failed: {}", file_.string(), what, key, sqlite3_errmsg(db_));
}

bool Prefs::Exec(const char* sql, const char* what) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    LogSqlError(what, "");
    return false;
}

bool Prefs::Write(std::string_view key, const PrefValue& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

void Prefs::Set(std::string_view key, PrefValue value) {
    std::unique_lock lock(mutex_);
    auto it = cache_.find(key);
    // The game rewrites some keys every frame with unchanged values; those cost nothing.
    if (it != cache_.end() && it->second == value) return;
    bool wrote = false;
    if (SaveTransaction::StagePref(*this, key, value)) {
        // Kept in memory until the event commits; reads see it at once.
    } else if (db_ != nullptr && !SaveTransaction::DiskStopped()) {
        if (!Write(key, value)) {
            LogSqlError("writing", key);
            return;
        }
        wrote = true;
    }
    if (it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
    // Told once the store is itself again: a crash test reads it then.
    lock.unlock();
    if (wrote) SaveTransaction::NoteDurableWrite("setting");
}

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, PrefValue(std::in_place_type<int>, value));
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, PrefValue(std::in_place_type<float>, value));
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, PrefValue(std::in_place_type<std::string>, value));
}

const PrefValue* Prefs::Find(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const PrefValue* v = Find(key);
    const int* i = v != nullptr ? std::get_if<int>(v) : nullptr;
    return i != nullptr ? *i : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const PrefValue* v = Find(key);
    const float* f = v != nullptr ? std::get_if<float>(v) : nullptr;
    return f != nullptr ? *f : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const PrefValue* v = Find(key);
    const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? *s : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Find(key) != nullptr;
}

std::optional<PrefType> Prefs::TypeOf(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PrefValue* v = Find(key);
    if (v == nullptr) return std::nullopt;
    return static_cast<PrefType>(v->index());
}

void Prefs::DeleteKey(std::string_view key) {
    std::unique_lock lock(mutex_);
    bool wrote = false;
    if (SaveTransaction::StagePref(*this, key, std::nullopt)) {
        // Deleted when the event commits.
    } else if (db_ != nullptr && !SaveTransaction::DiskStopped()) {
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(delete_);
        sqlite3_reset(delete_);
        sqlite3_clear_bindings(delete_);
        if (rc != SQLITE_DONE) {
            LogSqlError("deleting", key);
            return;
        }
        wrote = true;
    }
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    lock.unlock();
    if (wrote) SaveTransaction::NoteDurableWrite("setting deleted");
}

void Prefs::DeleteAll() {
    DeleteAllExcept({});
}

void Prefs::DeleteAllExcept(const std::vector<std::string>& keep) {
    std::unique_lock lock(mutex_);
    bool wrote = false;
    auto kept = [&](const std::string& key) {
        return std::find(keep.begin(), keep.end(), key) != keep.end();
    };
    // Within an event the reset is one of its changes: every key not kept is deleted with it.
    SaveTransaction::DropPrefs(*this, [&](const std::string& key) { return !kept(key); });
    bool staged = false;
    for (const auto& entry : cache_)
        if (!kept(entry.first)) staged = SaveTransaction::StagePref(*this, entry.first, std::nullopt) || staged;
    if (staged) {
        std::erase_if(cache_, [&](const auto& entry) { return !kept(entry.first); });
        return;
    }
    if (db_ != nullptr && !SaveTransaction::DiskStopped()) {
        // Emptying the table and writing the kept entries back also clears rows the store could
        // not read; the transaction makes a crash half-way keep everything.
        if (!Exec("BEGIN IMMEDIATE", "starting to delete")) return;
        bool ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
        sqlite3_reset(deleteAll_);
        for (auto it = cache_.begin(); ok && it != cache_.end(); ++it) {
            if (!kept(it->first)) continue;
            ok = Write(it->first, it->second);
        }
        if (!ok) LogSqlError("deleting", "every key not kept");
        if (!ok || !Exec("COMMIT", "finishing to delete")) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
        wrote = true;
    }
    std::erase_if(cache_, [&](const auto& entry) { return !kept(entry.first); });
    lock.unlock();
    if (wrote) SaveTransaction::NoteDurableWrite("settings deleted");
}

bool Prefs::WriteAll(const std::vector<std::pair<std::string, std::optional<PrefValue>>>& changes) {
    std::unique_lock lock(mutex_);
    for (const auto& [key, value] : changes) {
        if (value)
            cache_.insert_or_assign(key, *value);
        else
            cache_.erase(key);
    }
    if (db_ == nullptr || SaveTransaction::DiskStopped()) return db_ != nullptr || file_.empty();
    if (!Exec("BEGIN IMMEDIATE", "starting to write")) return false;
    bool ok = true;
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        if (it->second) {
            ok = Write(it->first, *it->second);
        } else {
            sqlite3_bind_text(delete_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            ok = sqlite3_step(delete_) == SQLITE_DONE;
            sqlite3_reset(delete_);
            sqlite3_clear_bindings(delete_);
        }
        if (!ok) LogSqlError("writing", it->first);
    }
    if (!ok || !Exec("COMMIT", "finishing to write")) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // The commit must be on the disk before the journal that repeats it goes.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) != SQLITE_OK) {
        LogSqlError("flushing", "the saved values");
        return false;
    }
    lock.unlock();
    SaveTransaction::NoteDurableWrite("settings committed");
    return true;
}

bool Prefs::Flush() {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) return false;
    // An event's values reach the disk when it commits, synced then.
    if (SaveTransaction::Open() || SaveTransaction::DiskStopped()) return true;
    // A full checkpoint syncs the log, copies it into the database file and syncs that file.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        LogSqlError("flushing", "every key");
        return false;
    }
    return true;
}

std::vector<std::string> Prefs::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(cache_.size());
    for (const auto& entry : cache_) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<PrefEntry> Prefs::Entries() const {
    std::vector<PrefEntry> entries;
    {
        std::lock_guard lock(mutex_);
        entries.reserve(cache_.size());
        for (const auto& [key, value] : cache_) entries.push_back({key, value});
    }
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

nlohmann::ordered_json Prefs::ToJson() const {
    using Json = nlohmann::ordered_json;
    const std::vector<PrefEntry> entries = Entries();
    Json json = Json::object();
    // The keys are unique and sorted already: appending skips the ordered object's search for
    // an existing key, which made a dump of many keys quadratic.
    auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(
        json.get_ref<Json::object_t&>());
    members.reserve(entries.size());
    for (const PrefEntry& entry : entries) {
        if (const int* i = std::get_if<int>(&entry.value)) {
            members.emplace_back(entry.key, *i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            members.emplace_back(entry.key, jsonrecord::ShortestDouble(*f));
        } else {
            members.emplace_back(entry.key, std::get<std::string>(entry.value));
        }
    }
    return json;
}

}  // namespace platform

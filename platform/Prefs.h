#pragma once
// The settings store: typed key-value pairs (int, float, string) kept in a SQLite file.
//
// Every Set reaches the database file before it returns, so a crash of the game loses nothing
// that was written; Flush additionally forces it to the disk so a power cut loses nothing
// either. Reads come from an in-memory copy. A key read as another type than it was stored
// with, or an absent key, gives the caller's default; a Set of another type replaces the key.
// Failures never reach the caller: they are logged, reads give the default and writes change
// nothing.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum class PrefType { Int, Float, String };

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType Type() const { return static_cast<PrefType>(value.index()); }
};

class Prefs {
public:
    // A store that lives in memory only (for tests of code that needs some store).
    Prefs();
    // Opens or creates the database file, creating its folder. The store holds the file's lock
    // while it lives: a second store on the same file (in this or another process) cannot open
    // it, runs in memory only and reports IsLocked, with an error logged. A file that is not a
    // usable database, and anything else in its place (a folder, a pipe, a device, a link that
    // leads nowhere), is moved aside as "<name>.corrupt-<time>" (with its -wal and -shm files),
    // an error naming it is logged and a fresh store starts. If the file cannot be opened at
    // all the store keeps its values in memory for this session and says so in the log.
    explicit Prefs(const std::filesystem::path& file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    static std::unique_ptr<Prefs> Open(const std::filesystem::path& file) {
        return std::make_unique<Prefs>(file);
    }

    // The store the game's code uses. The owner of a store publishes it with SetCurrent and
    // withdraws it (SetCurrent(nullptr)) before destroying it. With none published, Current()
    // is a memory-only store and the first use logs a warning.
    static Prefs& Current();
    static void SetCurrent(Prefs* prefs);

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    std::optional<PrefType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Deletes every key except the listed ones, in one transaction.
    void DeleteAllExcept(const std::vector<std::string>& keep);

    // Writes the changes (a value, or nullopt to delete the key) in one transaction and syncs
    // it: all of them reach the disk or none. The save transaction's commit.
    bool WriteAll(const std::vector<std::pair<std::string, std::optional<PrefValue>>>& changes);

    // Forces everything written so far onto the disk (WAL checkpoint with fsync). False when
    // that failed (logged); the values are still in the file.
    bool Flush();

    // All keys, sorted.
    std::vector<std::string> Keys() const;
    // All entries with their types and values, sorted by key.
    std::vector<PrefEntry> Entries() const;
    // {"key": value, ...} sorted by key; ints as JSON integers, floats as JSON numbers in their
    // shortest form (always with a decimal point or exponent), strings as strings.
    nlohmann::ordered_json ToJson() const;

    // False for a memory-only store.
    bool IsPersistent() const;
    // True when a file was asked for and could not be opened for writing: the values live in
    // memory only, and what the file holds is unknown, so nothing may be reset from them.
    bool OpenFailed() const;
    // True when the file could not be opened because another store holds it.
    bool IsLocked() const { return locked_; }
    const std::filesystem::path& File() const { return file_; }

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Cache = std::unordered_map<std::string, PrefValue, StringHash, std::equal_to<>>;

    void Set(std::string_view key, PrefValue value);
    bool Write(std::string_view key, const PrefValue& value);
    const PrefValue* Find(std::string_view key) const;
    bool OpenDatabase(std::string& error, bool& corrupt);
    void CloseDatabase();
    void MoveAside();
    bool Exec(const char* sql, const char* what);
    void LogSqlError(const char* what, std::string_view key) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    Cache cache_;
    bool locked_ = false;
    mutable std::mutex mutex_;
};

}  // namespace platform

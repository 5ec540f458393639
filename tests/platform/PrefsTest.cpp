/*
 * Exercises a typed key-value store kept in an SQLite file, working on real files in a temporary
 * folder. Many tests write through one Prefs inside an inner block, let the block close it, and
 * open the same path again, so the values checked have come back from disk. The block is needed
 * because a second store on a file that is still held is refused. Other tests kill a child process
 * in the middle of its work, plant damaged files or edit rows through SQLite directly, then check
 * what the store reads, logs and moves aside.
 */
#include "platform/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Files.h"
#include "platform/Log.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// An unreadable file yields a marker text instead of an exception, so the comparison that uses it
// fails and shows why.
std::string ReadBytes(const fs::path& p) {
    return Files::ReadAllText(p).value_or("<unreadable>");
}

// Binary mode keeps the bytes exactly as given, and truncation drops older content. Passing an
// empty string leaves a file of zero bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's own name keep test processes that run side by side out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               fmt::format("toystore-prefs-{}-{}-{}", getpid(), info->test_suite_name(), info->name());
        // Process ids are reused, so a folder left by an earlier run that broke off could still be
        // here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        // The current store is global to the process. Unpublishing it here keeps one test's store
        // from reaching the next.
        Prefs::SetCurrent(nullptr);
        fs::remove_all(dir_);
        Log::SetConsole(true);
    }

    // Runs body in a child process, which must end it with KillSelf() while its store is still
    // open: no destructors, no atexit handlers, no flush of anything the process still holds.
    void RunAndKill(const std::function<void()>& body) {
        // The child works on a copy of this process's memory, so a failed expectation recorded
        // there would be lost. Only the way it ends tells the parent anything.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            body();
            _exit(1);  // the body returned: its locals were destroyed, which the parent reports
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A plain exit fails here, whether it is the _exit(1) above or a body's own exit code such
        // as the _exit(2) after a failed Flush.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not die from the signal";
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }

    // SIGKILL can't be caught or blocked, so no cleanup code gets a chance to run. The _exit after
    // it keeps the noreturn promise.
    [[noreturn]] static void KillSelf() {
        raise(SIGKILL);
        _exit(1);
    }

    // Lists the stores that were moved aside. Their -wal and -shm companions are left out, so one
    // damaged store counts as one entry even when its log moved with it.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 can only match at the start, which makes it a prefix test.
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                found.push_back(e.path());
            }
        }
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

struct StoredCase {
    const char* name;
    // No value means the key is not written at all, which differs from a stored 0 or an empty
    // string.
    std::optional<PrefValue> stored;
};

// Every getter on every kind of stored value: only the stored type reads back, everything else
// gives the caller's default, and the defaults of the defaults are 0, 0 and "".
TEST_F(PrefsTest, ReadsGiveTheStoredValueOnlyForTheStoredType) {
    // The string "12" and the float 3.0 are here to show that nothing is converted: GetInt gives
    // its default for both.
    const StoredCase cases[] = {
        {"absent", std::nullopt},
        {"int", PrefValue(std::in_place_type<int>, 42)},
        {"negative int", PrefValue(std::in_place_type<int>, -7)},
        {"float", PrefValue(std::in_place_type<float>, 2.25f)},
        {"integral float", PrefValue(std::in_place_type<float>, 3.0f)},
        {"string", PrefValue(std::in_place_type<std::string>, "12")},
        {"empty string", PrefValue(std::in_place_type<std::string>, "")},
    };
    {
        Prefs prefs(file_);
        for (const auto& c : cases) {
            if (!c.stored) continue;
            if (auto* i = std::get_if<int>(&*c.stored)) prefs.SetInt(c.name, *i);
            if (auto* f = std::get_if<float>(&*c.stored)) prefs.SetFloat(c.name, *f);
            if (auto* s = std::get_if<std::string>(&*c.stored)) prefs.SetString(c.name, *s);
        }
    }
    Prefs reopened(file_);
    Prefs fresh;
    for (const auto& c : cases) {
        // A fresh memory store must agree with what came back from the file.
        for (Prefs* prefs : {&reopened, &fresh}) {
            // The memory store receives each value just before its own checks, while the reopened
            // one already has it from the file.
            if (prefs == &fresh && c.stored) {
                if (auto* i = std::get_if<int>(&*c.stored)) fresh.SetInt(c.name, *i);
                if (auto* f = std::get_if<float>(&*c.stored)) fresh.SetFloat(c.name, *f);
                if (auto* s = std::get_if<std::string>(&*c.stored)) fresh.SetString(c.name, *s);
            }
            SCOPED_TRACE(std::string(c.name) + (prefs == &fresh ? " (memory)" : " (reopened)"));
            // At most one of these three pointers is set, and the expected results follow from
            // that. For the stored float 2.25, GetInt must give 99, GetFloat 2.25 and GetString
            // "dflt".
            const int* i = c.stored ? std::get_if<int>(&*c.stored) : nullptr;
            const float* f = c.stored ? std::get_if<float>(&*c.stored) : nullptr;
            const std::string* s = c.stored ? std::get_if<std::string>(&*c.stored) : nullptr;
            EXPECT_EQ(prefs->HasKey(c.name), c.stored.has_value());
            EXPECT_EQ(prefs->GetInt(c.name, 99), i ? *i : 99);
            EXPECT_EQ(prefs->GetInt(c.name), i ? *i : 0);
            EXPECT_EQ(prefs->GetFloat(c.name, -1.5f), f ? *f : -1.5f);
            EXPECT_EQ(prefs->GetFloat(c.name), f ? *f : 0.0f);
            EXPECT_EQ(prefs->GetString(c.name, "dflt"), s ? *s : "dflt");
            EXPECT_EQ(prefs->GetString(c.name), s ? *s : "");
            if (c.stored) {
                // The index of the variant's alternative is cast straight to PrefType, so the
                // order of types in PrefValue has to match the values of the enum.
                EXPECT_EQ(prefs->TypeOf(c.name), static_cast<PrefType>(c.stored->index()));
            } else {
                EXPECT_FALSE(prefs->TypeOf(c.name).has_value());
            }
        }
    }
}

TEST_F(PrefsTest, ValuesSurviveReopeningExactly) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after the "a". It serves below as both key and value.
    const std::string binary("a\0b\xff", 4);
    {
        Prefs prefs(file_);
        ASSERT_TRUE(prefs.IsPersistent());
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetFloat("tenth", 0.1f);
        // This is smaller than the smallest normal float, so it would come back as 0 if subnormal
        // values were flushed on the way.
        prefs.SetFloat("tiny", 1e-40f);
        prefs.SetFloat("negzero", -0.0f);
        prefs.SetString("utf8", "Spielwarenladen \xc3\xa4\xe2\x82\xac");
        prefs.SetString(binary, binary);
        prefs.SetInt("", 5);
        prefs.SetInt("cash", 10);
        prefs.SetInt("cash", 40);  // the later write wins
    }
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("tiny"), 1e-40f);
    // -0.0f compares equal to 0.0f, so only the sign bit shows that it survived. The positive
    // default makes a missing key fail here as well.
    EXPECT_TRUE(std::signbit(prefs.GetFloat("negzero", 1.0f)));
    EXPECT_EQ(prefs.GetString("utf8"), "Spielwarenladen \xc3\xa4\xe2\x82\xac");
    EXPECT_EQ(prefs.GetString(binary), binary);
    EXPECT_EQ(prefs.GetInt(""), 5);
    EXPECT_EQ(prefs.GetInt("cash"), 40);
    // Ten writes make nine keys, since "cash" was written twice. The empty key counts as a key
    // like the others.
    EXPECT_EQ(prefs.Keys().size(), 9u);
}

TEST_F(PrefsTest, SetOfAnotherTypeReplacesKeyAndType) {
    {
        Prefs prefs(file_);
        prefs.SetInt("k", 1);
        prefs.SetString("k", "one");
        prefs.SetFloat("f", 1.5f);
        prefs.SetInt("f", 2);
        EXPECT_EQ(prefs.GetInt("k", -1), -1);
        EXPECT_EQ(prefs.GetString("k"), "one");
        EXPECT_EQ(prefs.GetFloat("f", -1), -1);
        EXPECT_EQ(prefs.GetInt("f"), 2);
    }
    Prefs prefs(file_);
    // Each name is listed once, so the change of type left no second row behind in the file.
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"f", "k"}));
    EXPECT_EQ(prefs.TypeOf("k"), PrefType::String);
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k"), "one");
    EXPECT_EQ(prefs.TypeOf("f"), PrefType::Int);
    EXPECT_EQ(prefs.GetInt("f"), 2);
    EXPECT_EQ(prefs.GetFloat("f", -1), -1);
}

TEST_F(PrefsTest, DeletesReachTheFile) {
    {
        Prefs prefs(file_);
        for (const char* key : {"a", "b", "c", "LicenseCount", "cash"}) prefs.SetInt(key, 1);
        prefs.DeleteKey("b");
        // Deleting a key that does not exist is allowed and disturbs nothing, as the list of keys
        // after reopening shows.
        prefs.DeleteKey("never-there");
        EXPECT_FALSE(prefs.HasKey("b"));
    }
    {
        Prefs prefs(file_);
        // Keys are sorted by byte value, which puts the capital L ahead of the small letters.
        EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"LicenseCount", "a", "c", "cash"}));
        // Naming an absent key among those to keep does not create it.
        prefs.DeleteAllExcept({"LicenseCount", "absent"});
        EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"LicenseCount"}));
    }
    {
        Prefs prefs(file_);
        EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"LicenseCount"}));
        prefs.DeleteAll();
        EXPECT_TRUE(prefs.Keys().empty());
        // The store stays usable after DeleteAll, and a value written afterwards must not be swept
        // away with the old ones.
        prefs.SetInt("after", 3);
    }
    Prefs prefs(file_);
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"after"}));
}

TEST_F(PrefsTest, EntriesAndJsonListEveryKeySortedWithItsType) {
    Prefs prefs(file_);
    prefs.SetString("zeta", "z");
    prefs.SetFloat("beta", 3.0f);
    prefs.SetInt("alpha", 3);
    // The dump has to print this as 0.1. Widened to a double and printed in full it would read
    // 0.10000000149011612.
    prefs.SetFloat("gamma", 0.1f);
    auto entries = prefs.Entries();
    // An assertion rather than an expectation, because the lines below index into the list.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "alpha");
    EXPECT_EQ(entries[0].Type(), PrefType::Int);
    EXPECT_EQ(entries[1].key, "beta");
    EXPECT_EQ(entries[1].Type(), PrefType::Float);
    EXPECT_EQ(entries[3].key, "zeta");
    EXPECT_EQ(std::get<std::string>(entries[3].value), "z");
    // The float 3 must stay distinguishable from the int 3 in the dump.
    EXPECT_EQ(prefs.ToJson().dump(), R"({"alpha":3,"beta":3.0,"gamma":0.1,"zeta":"z"})");
}

// The game must lose nothing it wrote when the process dies without any shutdown.
TEST_F(PrefsTest, WritesSurviveAKilledProcessWithoutFlush) {
    // The parent has no store open while the child runs, so the child can take hold of the file,
    // and the kill then releases it for the parent.
    RunAndKill([&] {
        Prefs prefs(file_);
        prefs.SetInt("cash", 40);
        prefs.SetInt("energy", 100);
        prefs.SetFloat("sensitivity", 0.35f);
        prefs.SetString("ShopName", "Toy Corner");
        prefs.SetInt("ShopName2", 1);
        // Replacing a type and deleting a key have to survive the kill too, not just plain first
        // writes.
        prefs.SetString("ShopName2", "replaced");
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
        KillSelf();
    });
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetInt("cash"), 40);
    EXPECT_EQ(prefs.GetInt("energy"), 100);
    EXPECT_EQ(prefs.GetFloat("sensitivity"), 0.35f);
    EXPECT_EQ(prefs.GetString("ShopName"), "Toy Corner");
    EXPECT_EQ(prefs.GetString("ShopName2"), "replaced");
    EXPECT_FALSE(prefs.HasKey("gone"));
}

// After Flush the values are in the database file itself, not only in its log, so a copy of the
// main file alone (what survives once the log's unsynced tail is lost) already holds them.
TEST_F(PrefsTest, FlushedValuesAreInTheDatabaseFileItself) {
    RunAndKill([&] {
        Prefs prefs(file_);
        prefs.SetInt("cash", 75);
        prefs.SetString("order1", "{\"id\":1}");
        // Expectations made in the child don't reach the parent, so a failed Flush is reported
        // through an exit that is not a signal.
        if (!prefs.Flush()) _exit(2);
        KillSelf();
    });
    // The copy gets a folder of its own and the log is not copied along, so opening it cannot
    // recover anything from there.
    const fs::path copy = dir_ / "copy" / "prefs.db";
    fs::create_directories(copy.parent_path());
    fs::copy_file(file_, copy);
    Prefs fromMainFile(copy);
    EXPECT_EQ(fromMainFile.GetInt("cash"), 75);
    EXPECT_EQ(fromMainFile.GetString("order1"), "{\"id\":1}");
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetInt("cash"), 75);
}

// Builds a real store and returns its bytes. The values alone take 400 * 100 = 40000 bytes, far
// more than the 4096 and 6144 bytes that two of the damage cases keep, so both cuts lose data.
std::string MakeLargeDatabase(const fs::path& file) {
    {
        Prefs prefs(file);
        for (int i = 0; i < 400; ++i) prefs.SetString(fmt::format("key{:03}", i), std::string(100, 'x'));
        prefs.Flush();
    }
    return ReadBytes(file);
}

struct CorruptCase {
    const char* name;
    // Receives a path where it may build a real database to damage; cases that make up their bytes
    // ignore it.
    std::function<std::string(const fs::path& scratch)> bytes;
};

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const CorruptCase cases[] = {
        {"text", [](const fs::path&) { return std::string("this is not a database\n"); }},
        {"garbage after header",
         [](const fs::path&) {
             // The length of 16 includes the closing zero byte, which belongs to SQLite's file
             // signature. With a valid signature in front, the damage only shows once the rest is
             // read.
             std::string bytes("SQLite format 3\0", 16);
             // The bytes come from a formula and not from a random source, so a failure repeats
             // exactly.
             for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
             return bytes;
         }},
        {"truncated",
         [](const fs::path& scratch) { return MakeLargeDatabase(scratch).substr(0, 4096 * 3 / 2); }},
        {"cut to first page",
         [](const fs::path& scratch) { return MakeLargeDatabase(scratch).substr(0, 4096); }},
        {"pages overwritten",
         [](const fs::path& scratch) {
             std::string bytes = MakeLargeDatabase(scratch);
             // The first 4096 bytes stay intact and after them one byte in 97 is changed, so a
             // look at the start of the file alone would not notice the damage.
             for (size_t i = 4096; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(0xA5);
             return bytes;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder; a copy left by the case before would spoil the
        // count of one below.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scratch");
        // The scratch store lives in a subfolder, which CorruptCopies does not search, and it is
        // finished before the log capture begins.
        const std::string bytes = c.bytes(dir_ / "scratch" / "big.db");
        WriteBytes(file_, bytes);
        // A log belongs to the database it was written for. It has to move away together with the
        // damaged file, or the fresh store would start beside a foreign log.
        WriteBytes(fs::path(file_.string() + "-wal"), "stale log");
        LogCapture capture;
        {
            Prefs prefs(file_);
            EXPECT_TRUE(prefs.IsPersistent());
            EXPECT_TRUE(prefs.Keys().empty());
            prefs.SetInt("cash", 40);
        }
        EXPECT_TRUE(capture.Contains(LogLevel::Error, file_.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "moved to"));
        auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        // The damaged file is kept byte for byte, so whatever can still be read from it is not
        // lost.
        EXPECT_EQ(ReadBytes(copies[0]), bytes);
        EXPECT_EQ(ReadBytes(fs::path(copies[0].string() + "-wal")), "stale log");
        // The second opening must find a sound store: the value is there and no further copy has
        // been made.
        Prefs reopened(file_);
        EXPECT_EQ(reopened.GetInt("cash"), 40);
        EXPECT_EQ(CorruptCopies().size(), 1u);
    }
}

// Rows written by something else (an older build, a hand edit) that do not fit their type.
TEST_F(PrefsTest, RowsThatDoNotFitTheirTypeReadAsAbsent) {
    { Prefs create(file_); }
    // The store above was created and closed only to get its table made. SQLite can now write rows
    // that Prefs itself would not.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // The second column is the type: 0 for int, 1 for float, 2 for string. 1099511627776 is 2^40
    // and too big for an int, text stands in an int row, a blob in a string row, and 7 is no type.
    // That leaves "good" as the one readable row and explains the four warnings expected below.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('huge', 0, 1099511627776), ('textint', 0, 'x'),"
                           " ('blobstr', 2, x'00'), ('badtype', 7, 1), ('good', 0, 5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LogCapture capture;
    {
        Prefs prefs(file_);
        EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"good"});
        EXPECT_EQ(prefs.GetInt("huge", -1), -1);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'textint'"));
        EXPECT_EQ(capture.Count(LogLevel::Warning), 4u);
        // Writing to a key whose row was unreadable replaces that row.
        prefs.SetInt("huge", 2);
        // This must also remove rows that were skipped on reading. If they stayed in the file, the
        // next opening would warn about them again.
        prefs.DeleteAllExcept({"huge"});
    }
    // The warnings of the first opening are dropped, so the final count of zero speaks for the
    // second one alone.
    capture.Clear();
    Prefs prefs(file_);
    EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"huge"});
    EXPECT_EQ(prefs.GetInt("huge"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(PrefsTest, AnEmptyFileIsAnEmptyStoreNotDamage) {
    // SQLite takes a file of zero bytes for a new, empty database, so nothing may be logged as an
    // error or moved aside.
    WriteBytes(file_, "");
    LogCapture capture;
    Prefs prefs(file_);
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(CorruptCopies().empty());
}

// Things that are not a store but stand where it should be: each is moved aside whole (a
// link as a link) and a fresh store starts in its place.
TEST_F(PrefsTest, AnythingButAFileInTheStoresPlaceIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // Puts the obstacle at the store's path, which the loop has just cleared.
        std::function<void(const fs::path&)> plant;
        const char* logged;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inner"); }, "it is a folder"},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "nowhere" / "x", f); },
         "leads nowhere"},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "it is a pipe"},
        {"a link to /dev/null", [](const fs::path& f) { fs::create_symlink("/dev/null", f); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.plant(file_);
        // symlink_status looks at a link itself and not at its target. The type is noted before
        // the store opens, so it can be compared with that of the moved copy.
        const fs::file_type planted = fs::symlink_status(file_).type();
        LogCapture capture;
        {
            Prefs prefs(file_);
            EXPECT_TRUE(prefs.IsPersistent());
            EXPECT_FALSE(prefs.OpenFailed());
            prefs.SetInt("cash", 3);
        }
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
        // What stands at the path now has to be a file in its own right, not a link that leads to
        // one.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
        auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(fs::symlink_status(copies[0]).type(), planted) << "moved as it was, not followed";
        EXPECT_FALSE(fs::exists(dir_ / "nowhere")) << "nothing was made where the link points";
        // The store from the block is closed by now, so this temporary one can open the file and
        // read what was written to it.
        EXPECT_EQ(Prefs(file_).GetInt("cash"), 3);
    }
}

TEST_F(PrefsTest, ASecondStoreOnAHeldFileIsLockedAndChangesNothing) {
    // This store stays open to the end of the test. Both stores are in one process, so the hold on
    // the file must work within a process and not just between two.
    Prefs first(file_);
    first.SetInt("StartGame", 1);
    LogCapture capture;
    {
        Prefs second(file_);
        EXPECT_FALSE(second.IsPersistent());
        // Being locked counts as a failed opening too, so IsLocked is what tells this case from
        // the others.
        EXPECT_TRUE(second.OpenFailed());
        EXPECT_TRUE(second.IsLocked());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "in use by another copy"));
        EXPECT_FALSE(second.HasKey("StartGame")) << "it cannot read what the file holds";
    }
    EXPECT_TRUE(CorruptCopies().empty()) << "a held store is not damage";
    EXPECT_EQ(first.GetInt("StartGame"), 1);
    // The second store has been destroyed by now, and the first must still be able to write and
    // flush.
    first.SetInt("cash", 4);
    EXPECT_TRUE(first.Flush());
}

TEST_F(PrefsTest, AStoreThatCannotBeCreatedFallsBackToMemoryWithAnError) {
    // A plain file stands where a folder is needed. This blocks the creation even for a user whom
    // permissions would not stop.
    WriteBytes(dir_ / "a-file", "x");
    const fs::path file = dir_ / "a-file" / "prefs.db";  // its folder cannot exist
    LogCapture capture;
    Prefs prefs(file);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_TRUE(prefs.OpenFailed());
    EXPECT_FALSE(prefs.IsLocked());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
    prefs.SetInt("cash", 3);
    EXPECT_EQ(prefs.GetInt("cash"), 3);
    // Values can be set and read in memory, but Flush must not claim success when nothing can
    // reach the disk.
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(Prefs().OpenFailed()) << "a store meant for memory did not fail";
}

// A double beyond a float's range, written by something else, reads as an infinity of its
// sign instead of an undefined conversion; the game's readers repair it.
TEST_F(PrefsTest, AStoredDoubleBeyondAFloatReadsAsAnInfinityOfItsSign) {
    { Prefs create(file_); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Type 1 is float. The largest float is about 3.4e38, so 1e300 fits the REAL column but not
    // the value handed out, while 2.5 passes unchanged.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES('big', 1, 1e300), ('small', 1, -1e300), ('fine', 1, 2.5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetFloat("big"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("small"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("fine"), 2.5f);
}

TEST_F(PrefsTest, CurrentIsThePublishedStoreAndForgetsItWhenDestroyed) {
    {
        Prefs prefs(file_);
        Prefs::SetCurrent(&prefs);
        // A write through Current lands in the published object itself, as the read through prefs
        // and the compared addresses show.
        Prefs::Current().SetInt("cash", 12);
        EXPECT_EQ(prefs.GetInt("cash"), 12);
        EXPECT_EQ(&Prefs::Current(), &prefs);
    }
    LogCapture capture;
    // The published store is gone, so Current must not return a pointer to it. It hands out a
    // memory store that lacks the old value, hence the -1.
    Prefs& fallback = Prefs::Current();
    EXPECT_FALSE(fallback.IsPersistent());
    EXPECT_EQ(fallback.GetInt("cash", -1), -1);
    // The file still holds 12: the value was missing above because the fallback is a separate
    // store, not because it was lost.
    Prefs reopened(file_);
    EXPECT_EQ(reopened.GetInt("cash"), 12);
}

}  // namespace

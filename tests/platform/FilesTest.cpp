/*
 * Exercises file access, the choice and guarding of the data folder, and GUID making against real
 * files in the system's temporary folder. The fixtures build an empty folder per test and remove
 * it afterwards, with console logging off because many cases provoke errors on purpose; those
 * errors are caught with LogCapture and checked by their text. The data folder tests also change
 * process-wide state, namely environment variables and the published folder path, so they set what
 * they need before each check. Several tests place symbolic links or files where folders belong,
 * to show that deleting and path checking go by what is on disk and not by the spelling of a path.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/DataFolder.h"
#include "platform/Guid.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The process id and the test's name keep parallel runs apart. This must be called while a test is
// running, since GoogleTest has no current test info otherwise.
fs::path TestFolder(const char* kind) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::temp_directory_path() /
           fmt::format("toystore-{}-{}-{}-{}", kind, getpid(), info->test_suite_name(), info->name());
}

// Every entry of a folder, including the hidden ones ListFiles leaves out.
std::set<std::string> RawEntries(const fs::path& folder) {
    std::set<std::string> names;
    // The iterator throws if the folder is missing, so this is called on folders that exist.
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        dir_ = TestFolder("files");
        // A run that was cut short may have left a folder of the same name, as process ids are
        // reused.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Log::SetConsole(true);
    }
    fs::path dir_;
};

TEST_F(FilesTest, WriteThenReadGivesTheSameBytes) {
    // The length 11 is given because the text holds a zero byte: 3 letters, the zero, 6 letters
    // and one byte that is not valid UTF-8. Without it the string would end after "nul".
    const std::string texts[] = {"", "{\"a\":1}", std::string("nul\0inside\xff", 11),
                                 std::string(1 << 20, 'q')};
    for (const auto& text : texts) {
        // The path is the same in each round, so the first write has to create both folders and
        // the later ones replace a file of another length.
        const fs::path file = dir_ / "Order Data" / "nested" / "order.json";
        ASSERT_TRUE(Files::WriteAllText(file, text));
        auto back = Files::ReadAllText(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
        // Nothing but the file itself may remain, so a temporary file left by the write would show
        // here.
        EXPECT_EQ(RawEntries(file.parent_path()), std::set<std::string>{"order.json"});
    }
}

TEST_F(FilesTest, ReplacementIsNeverSeenHalfWritten) {
    const fs::path file = dir_ / "shelf.json";
    // The two contents differ in length and letter, so a mix of them or a part of the long one
    // equals neither.
    const std::string big(256 * 1024, 'a'), small = "b";
    ASSERT_TRUE(Files::WriteAllText(file, big));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i)
            Files::WriteAllText(file, i % 2 ? big : small, Files::Durability::Unsynced);
        done = true;
    });
    int reads = 0, torn = 0;
    // Reading goes on until the writer has finished and at least 200 reads are done, so a fast
    // writer does not end the test after a handful of reads.
    while (!done || reads < 200) {
        auto text = Files::ReadAllText(file);
        ++reads;
        // A read that fails counts as torn too: the old file must not vanish before the new one
        // stands in its place.
        if (!text || (*text != big && *text != small)) ++torn;
    }
    // The join comes before the check, and no ASSERT stands between starting the thread and this
    // line, because returning with the thread unjoined would end the whole process.
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST_F(FilesTest, FailedWriteKeepsTheOldContentAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(Files::WriteAllText(dir_ / "blocker", "I am a file"));
    // The folder "taken" has a file in it, so it can be neither replaced by a file nor removed as
    // an empty folder.
    ASSERT_TRUE(Files::WriteAllText(dir_ / "taken" / "inside.json", "keep me"));
    struct Case {
        const char* name;
        fs::path target;
        const char* message;
    };
    // The cases fail at different stages: when the finished file is to take its place, when the
    // parent folder is made, and, for the last two, before anything is made, because the path has
    // no file name. "sub/" ends in a slash, so its file name part is empty.
    const Case cases[] = {
        {"folder in the way", dir_ / "taken", "the old file is unchanged"},
        {"file where a folder should be", dir_ / "blocker" / "x.json", "cannot create folder"},
        {"no file name", dir_ / "sub/", "does not name a file"},
        {"empty path", fs::path(), "does not name a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_FALSE(Files::WriteAllText(c.target, "new"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message));
    }
    EXPECT_EQ(Files::ReadAllText(dir_ / "blocker"), "I am a file");
    EXPECT_EQ(Files::ReadAllText(dir_ / "taken" / "inside.json"), "keep me");
    // The folder "sub" is missing from this list on purpose: the refused write to "sub/" must not
    // create it.
    EXPECT_EQ(RawEntries(dir_), (std::set<std::string>{"blocker", "taken"}));
    EXPECT_EQ(RawEntries(dir_ / "taken"), std::set<std::string>{"inside.json"});
}

TEST_F(FilesTest, UnreadablePathsGiveNulloptAndNameTheFile) {
    const fs::path cases[] = {dir_ / "missing.json", dir_, fs::path()};
    for (const auto& p : cases) {
        SCOPED_TRACE(p.string());
        LogCapture capture;
        EXPECT_FALSE(Files::ReadAllText(p).has_value());
        // One failure gives exactly one error line, not one from each layer it passes through.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        // The empty path has no name that could be looked for in the message.
        if (!p.empty()) {
            EXPECT_TRUE(capture.Contains(LogLevel::Error, p.string()));
        }
    }
    EXPECT_FALSE(Files::Exists(dir_ / "missing.json"));
    EXPECT_TRUE(Files::Exists(dir_));
    EXPECT_TRUE(Files::IsFolder(dir_));
    EXPECT_FALSE(Files::IsFile(dir_));
}

TEST_F(FilesTest, ListFilesGivesSortedFileNamesOnly) {
    for (const char* name : {"b.json", "a.json", "C.json", "10.json", "2.json"}) {
        ASSERT_TRUE(Files::WriteAllText(dir_ / "ShelfData" / name, "{}"));
    }
    ASSERT_TRUE(Files::CreateFolder(dir_ / "ShelfData" / "subfolder"));
    // What an interrupted write leaves behind.
    ASSERT_TRUE(Files::WriteAllText(dir_ / "ShelfData" / ".a.json.tmp-123-4", "half"));
    // The order is by character code, not by number or alphabet: "10" comes before "2" because '1'
    // is less than '2', and the capital C comes before the small a. The subfolder and the name
    // with a leading dot are left out.
    EXPECT_EQ(Files::ListFiles(dir_ / "ShelfData"),
              (std::vector<std::string>{"10.json", "2.json", "C.json", "a.json", "b.json"}));

    // A folder that does not exist is an ordinary empty answer and logs nothing, while a file in
    // the folder's place is an error, although both return an empty list.
    LogCapture capture;
    EXPECT_TRUE(Files::ListFiles(dir_ / "no such folder").empty());
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_TRUE(Files::ListFiles(dir_ / "ShelfData" / "a.json").empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "a.json"));
}

TEST_F(FilesTest, DeletingFilesAndFolders) {
    ASSERT_TRUE(Files::WriteAllText(dir_ / "a" / "b" / "c.json", "x"));
    EXPECT_TRUE(Files::DeleteFile(dir_ / "a" / "b" / "c.json"));
    EXPECT_FALSE(Files::Exists(dir_ / "a" / "b" / "c.json"));
    EXPECT_TRUE(Files::DeleteFile(dir_ / "a" / "b" / "c.json"));  // already gone is fine
    {
        LogCapture capture;
        // DeleteFile refuses a folder even when, as here, no file is left anywhere beneath it;
        // only DeleteFolder removes a tree.
        EXPECT_FALSE(Files::DeleteFile(dir_ / "a"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "it is a folder"));
        EXPECT_TRUE(Files::IsFolder(dir_ / "a"));
    }
    ASSERT_TRUE(Files::WriteAllText(dir_ / "a" / "b" / "d.json", "x"));
    EXPECT_TRUE(Files::DeleteFolder(dir_ / "a"));
    EXPECT_FALSE(Files::Exists(dir_ / "a"));
    // As with files, deleting a folder that is already gone succeeds, so callers need not check
    // first.
    EXPECT_TRUE(Files::DeleteFolder(dir_ / "a"));
    EXPECT_TRUE(Files::CreateFolder(dir_ / "x" / "y"));
    EXPECT_TRUE(Files::IsFolder(dir_ / "x" / "y"));
    EXPECT_TRUE(Files::CreateFolder(dir_ / "x" / "y"));
    ASSERT_TRUE(Files::WriteAllText(dir_ / "file", "x"));
    LogCapture capture;
    // CreateFolder accepts a folder that is already there, as shown above, but not a file of that
    // name.
    EXPECT_FALSE(Files::CreateFolder(dir_ / "file"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "file"));
}

// The first-run reset empties the data folder while the settings store stays open and usable.
TEST_F(FilesTest, DeleteAllInKeepsTheSettingsStore) {
    // The store stays open across the deletion below, so its files must be kept, not deleted and
    // made anew.
    auto prefs = Prefs::Open(dir_ / DataFolder::kPrefsFileName);
    prefs->SetInt("LicenseCount", 2);
    ASSERT_TRUE(Files::WriteAllText(dir_ / "rack_save_data.json", "{}"));
    ASSERT_TRUE(Files::WriteAllText(dir_ / "ShelfData" / "row1.json", "{}"));
    ASSERT_TRUE(Files::WriteAllText(dir_ / "Order Data" / "deep" / "o.json", "{}"));
    ASSERT_TRUE(Files::WriteAllText(dir_ / ".hidden", "{}"));
    // The deletion has to remove the link itself. Following it would start to delete the root of
    // the file system.
    fs::create_symlink("/", dir_ / "link-to-root");

    EXPECT_TRUE(Files::DeleteAllIn(dir_, DataFolder::PrefsFileNames()));
    std::set<std::string> left = RawEntries(dir_);
    EXPECT_TRUE(left.count("prefs.db"));
    // Searching backwards from position 0 can match only at the start, so this asks for names that
    // begin with "prefs.db"; the open store may keep further files beside its main one.
    for (const auto& name : left) EXPECT_EQ(name.rfind("prefs.db", 0), 0u) << name;
    EXPECT_TRUE(fs::exists("/"));

    prefs->SetInt("cash", 40);
    // The store is closed before it is opened again, so both values below come from disk: one
    // written before the deletion and one after it.
    prefs.reset();
    Prefs reopened(dir_ / DataFolder::kPrefsFileName);
    EXPECT_EQ(reopened.GetInt("LicenseCount"), 2);
    EXPECT_EQ(reopened.GetInt("cash"), 40);

    // A missing folder counts as emptied. The call after it names nothing to keep, so the settings
    // files go as well.
    EXPECT_TRUE(Files::DeleteAllIn(dir_ / "missing"));
    EXPECT_TRUE(Files::DeleteAllIn(dir_));
    EXPECT_TRUE(RawEntries(dir_).empty());
}

// Environment variables are process-wide; this restores them after each case.
class EnvGuard {
public:
    // An unset variable is saved as nullopt and not as an empty string, so that the destructor can
    // unset it again.
    explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
        for (const auto& n : names_) {
            const char* v = std::getenv(n.c_str());
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvGuard() {
        for (size_t i = 0; i < names_.size(); ++i) Set(names_[i], saved_[i]);
    }
    // An empty value sets the variable to an empty string, while nullopt removes it. The cases of
    // ResolveFollowsThePrecedence need both states.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    // The two lists run in parallel: saved_[i] is the old value of names_[i].
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> saved_;
};

TEST(DataFolderTest, ResolveFollowsThePrecedence) {
    EnvGuard guard({"TOYSTORE_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    struct Case {
        const char* name;
        std::optional<std::string> option, dataDir, xdg, home;
        fs::path expected;
    };
    // Relative results are expected under the working directory, so it is read here rather than
    // assumed.
    const std::string cwd = fs::current_path().string();
    // Going down the table, the option beats TOYSTORE_DATA_DIR, which beats XDG_DATA_HOME, then
    // HOME, then a folder under the working directory. An empty string falls through to the next
    // source. The first two are used as they stand, while "toystore" is added below the XDG
    // folder. In the normalising case "/opt/./a/../cli/" loses ".", then "a/..", then the closing
    // slash, which matters because paths with and without it compare unequal.
    const Case cases[] = {
        {"option wins", "/opt/cli", "/env", "/xdg", "/home/u", "/opt/cli"},
        {"relative option is made absolute", "rel/dir", "/env", "/xdg", "/home/u", cwd + "/rel/dir"},
        {"option is normalised", "/opt/./a/../cli/", std::nullopt, std::nullopt, "/home/u", "/opt/cli"},
        {"empty option is unset", "", "/env", "/xdg", "/home/u", "/env"},
        {"environment variable", std::nullopt, "/env", "/xdg", "/home/u", "/env"},
        {"empty variable is unset", std::nullopt, "", "/xdg", "/home/u", "/xdg/toystore"},
        {"xdg", std::nullopt, std::nullopt, "/xdg", "/home/u", "/xdg/toystore"},
        {"relative xdg is ignored", std::nullopt, std::nullopt, "xdg", "/home/u",
         "/home/u/.local/share/toystore"},
        {"home", std::nullopt, std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/toystore"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt, cwd + "/toystore-data"},
    };
    Log::SetConsole(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three variables are set or removed for each case, so nothing carries over from the
        // case before.
        EnvGuard::Set("TOYSTORE_DATA_DIR", c.dataDir);
        EnvGuard::Set("XDG_DATA_HOME", c.xdg);
        EnvGuard::Set("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.option), c.expected);
    }
    Log::SetConsole(true);
}

TEST(DataFolderTest, CommandLineOption) {
    const char* spaced[] = {"toystore", "--headless", "--data-dir", "/tmp/a b", "--seed", "3"};
    EXPECT_EQ(DataFolder::CommandLineOption(6, spaced), "/tmp/a b");
    const char* joined[] = {"toystore", "--data-dir=/x"};
    EXPECT_EQ(DataFolder::CommandLineOption(2, joined), "/x");
    // This option only begins like "--data-dir". It must not match, nor may the rest of the word
    // be taken for a value.
    const char* none[] = {"toystore", "--data-directory", "/x"};
    EXPECT_EQ(DataFolder::CommandLineOption(3, none), std::nullopt);
    Log::SetConsole(false);
    LogCapture capture;
    // The option is the last argument and has no value: the answer is the same as for no option,
    // but an error is logged.
    const char* dangling[] = {"toystore", "--data-dir"};
    EXPECT_EQ(DataFolder::CommandLineOption(2, dangling), std::nullopt);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "--data-dir"));
    Log::SetConsole(true);
}

// The data folder sits one level below the test's root, so tests can put files and link targets
// outside the data folder that are still removed with the root.
class DataFolderPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        root_ = TestFolder("data");
        fs::remove_all(root_);
        data_ = root_ / "data";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // data folder that was not set.
        ASSERT_TRUE(DataFolder::SetPath(data_));
    }
    void TearDown() override {
        fs::remove_all(root_);
        Log::SetConsole(true);
    }
    fs::path root_, data_;
};

TEST_F(DataFolderPathTest, UseCreatesAndPublishesTheFolder) {
    EXPECT_TRUE(fs::is_directory(data_));
    EXPECT_EQ(DataFolder::Path(), data_);
    EXPECT_EQ(DataFolder::PrefsFile(), data_ / "prefs.db");
    const fs::path other = root_ / "other" / "deep";
    EXPECT_TRUE(DataFolder::Use(other.string()));
    EXPECT_TRUE(fs::is_directory(other));
    EXPECT_EQ(DataFolder::Path(), other);
    ASSERT_TRUE(Files::WriteAllText(root_ / "a-file", "x"));
    LogCapture capture;
    // A parent of the wanted folder is a file, so the folder cannot be made, and the error has to
    // name the path.
    EXPECT_FALSE(DataFolder::SetPath(root_ / "a-file" / "sub"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "a-file"));
}

TEST_F(DataFolderPathTest, ContainsRefusesPathsOutsideTheSubfolder) {
    ASSERT_TRUE(Files::WriteAllText(data_ / "ShelfData" / "row1.json", "{}"));
    // This neighbour begins with the same letters as ShelfData, which catches a check that
    // compares paths as plain text.
    ASSERT_TRUE(Files::CreateFolder(data_ / "ShelfData2"));
    ASSERT_TRUE(Files::CreateFolder(root_ / "outside"));
    // Three links follow: a folder link inside ShelfData that leads out, a link outside it that
    // leads in, and a file link whose target does not exist.
    fs::create_directory_symlink(root_ / "outside", data_ / "ShelfData" / "escape");
    fs::create_directory_symlink(data_ / "ShelfData", data_ / "ShelfLink");
    fs::create_symlink(root_ / "outside" / "x.json", data_ / "ShelfData" / "file-escape.json");
    struct Case {
        fs::path subfolder, candidate;
        bool inside;
    };
    const fs::path shelf = data_ / "ShelfData";
    // A candidate must lie strictly below the subfolder once links are resolved; the subfolder
    // itself is refused, and the file need not exist yet. In "escape/../row1.json" the link leads
    // to root_/outside, whose ".." is root_, so the path means root_/row1.json; shortening the
    // text first would wrongly give ShelfData/row1.json. An empty subfolder stands for the data
    // folder itself, and a subfolder that climbs out with ".." admits nothing, even if the
    // candidate lies below the place it reaches.
    const Case cases[] = {
        {"ShelfData", shelf / "row1.json", true},
        {"ShelfData", shelf / "not-yet-written.json", true},
        {"ShelfData", shelf / "new" / "deeper.json", true},
        {"ShelfData", "ShelfData/row1.json", true},  // relative to the data folder
        {"ShelfData", shelf / "x" / ".." / "row1.json", true},
        {"ShelfData", shelf / ".." / "prefs.db", false},
        {"ShelfData", shelf / ".." / "ShelfData2" / "a.json", false},
        {"ShelfData", data_ / "ShelfData2" / "a.json", false},  // shares the name's prefix only
        {"ShelfData", shelf, false},
        {"ShelfData", shelf.string() + "/", false},
        {"ShelfData", "/etc/passwd", false},
        {"ShelfData", "", false},
        {"ShelfData", shelf / "escape" / "x.json", false},
        {"ShelfData", shelf / "escape" / ".." / "row1.json", false},  // ".." of the link's target
        {"ShelfData", shelf / "file-escape.json", false},
        {"ShelfData", data_ / "ShelfLink" / "row1.json", true},
        {"Order Data", data_ / "Order Data" / "o.json", true},
        {"", data_ / "prefs.db", true},
        {"", root_ / "outside" / "x.json", false},
        {"..", root_ / "outside" / "x.json", false},
        {"ShelfData/../..", root_ / "outside" / "x.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subfolder.string() + " : " + c.candidate.string());
        EXPECT_EQ(DataFolder::Contains(c.subfolder, c.candidate), c.inside);
    }
}

TEST(GuidTest, NewGuidsAreWellFormedVersion4AndUnique) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string g = NewGuid();
        ASSERT_TRUE(IsGuid(g)) << g;
        // The groups have 8, 4, 4, 4 and 12 digits, so with the hyphens the third group starts at
        // index 14, which holds the version, and the fourth at 19, where the standard variant
        // allows only 8, 9, a or b.
        EXPECT_EQ(g[14], '4') << g;
        EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;
        EXPECT_TRUE(seen.insert(g).second) << "repeated " << g;
    }
}

TEST(GuidTest, IsGuidRejectsOtherForms) {
    EXPECT_TRUE(IsGuid("3f2b8c1e-9a4d-4e7f-b0c2-5d6e7f8091a2"));
    // Each text breaks one rule: no hyphens, capitals, a digit too few, one too many, an
    // underscore for a hyphen, braces, and a letter that is not hexadecimal. The one in braces is
    // 36 characters long, as a GUID is, so a check of the length alone would let it pass.
    for (const char* bad : {"", "3f2b8c1e9a4d4e7fb0c25d6e7f8091a2", "3F2B8C1E-9A4D-4E7F-B0C2-5D6E7F8091A2",
                            "3f2b8c1e-9a4d-4e7f-b0c2-5d6e7f8091a", "3f2b8c1e-9a4d-4e7f-b0c2-5d6e7f8091a2x",
                            "3f2b8c1e-9a4d-4e7f-b0c2_5d6e7f8091a2", "{3f2b8c1e-9a4d-4e7f-b0c2-5d6e7f8091}",
                            "3f2b8c1g-9a4d-4e7f-b0c2-5d6e7f8091a2"}) {
        EXPECT_FALSE(IsGuid(bad)) << bad;
    }
}

}  // namespace

namespace {

// A file far larger than anything the game writes (sparse, so it costs the disk nothing) is
// refused with an error, never read into memory.
TEST_F(FilesTest, AFileBeyondTheReadCapIsRefusedWithoutReadingIt) {
    // The first size is one byte over the cap and tests the limit itself; the second is 64 GiB.
    // The shift is done in uintmax_t because the value does not fit in an int.
    for (const std::uintmax_t size : {std::uintmax_t{Files::kMaxReadBytes} + 1, std::uintmax_t{64} << 30}) {
        SCOPED_TRACE(size);
        const fs::path file = dir_ / "PlacedItems.json";
        { std::ofstream(file) << "{"; }
        fs::resize_file(file, size);
        LogCapture log;
        EXPECT_FALSE(Files::ReadAllText(file).has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "more than the"));
    }
    // An ordinary file of 1 MiB must still be read, so the cap does not get in the way of normal
    // use.
    const fs::path small = dir_ / "small.json";
    ASSERT_TRUE(Files::WriteAllText(small, std::string(1 << 20, ' ')));
    EXPECT_TRUE(Files::ReadAllText(small).has_value());
}

}  // namespace

namespace {

// A headless run's second session draws the same GUIDs as its first: a new file never takes the
// name of one the first session made.
TEST_F(FilesTest, ANewFileNeverTakesTheNameOfOneThere) {
    UseSeededGuids(true);
    Random::Seed(7);
    const fs::path first = Files::NewFileIn(dir_, "Record_", ".json");
    // The first file has to be really there, since a name is avoided only because it is taken on
    // disk.
    ASSERT_TRUE(Files::WriteAllText(first, "{}"));
    // Seeding again repeats the same draws, so the first name tried is the one already taken, and
    // NewFileIn has to go on to another.
    Random::Seed(7);  // the next session, the same seed
    const fs::path second = Files::NewFileIn(dir_, "Record_", ".json");
    UseSeededGuids(false);
    EXPECT_NE(second, first);
    EXPECT_EQ(second.parent_path(), dir_);
    const std::string name = second.filename().string();
    EXPECT_TRUE(name.starts_with("Record_") && name.ends_with(".json")) << name;
    // "Record_" is 7 characters long and a GUID 36, so this cuts out just the GUID.
    EXPECT_TRUE(IsGuid(name.substr(7, 36))) << name;
}

}  // namespace

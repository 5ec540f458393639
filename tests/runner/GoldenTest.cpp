// The bot's two runs (a first start, then a returning one) through the game executable: they
// repeat to the byte, and their dumps and shelf reports match the golden files in tests/golden/.
// After an intended change of the game's behaviour, rewrite the golden files with
//   TOYSTORE_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
// and review the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

struct BotRun {
    int exitCode = -1;
    std::string dump;     // --dump-state
    std::string shelves;  // what --demo prints
};

class GoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("toystore-golden-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    BotRun Run(const fs::path& data, const std::string& name, const std::string& extra = "") {
        const fs::path dump = dir / (name + ".json"), out = dir / (name + ".txt");
        const std::string cmd = std::string(TOYSTORE_BIN) + " --headless --demo --data-dir " + data.string() +
                                " --dump-state " + dump.string() + " " + extra + " > " + out.string() + " 2> " +
                                (dir / (name + ".log")).string();
        BotRun run;
        run.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
        run.dump = platform::Files::ReadAllText(dump).value_or("");
        run.shelves = platform::Files::ReadAllText(out).value_or("");
        return run;
    }

    // Compares with the golden file, or rewrites it when asked to.
    void Golden(const std::string& file, const std::string& actual) {
        const fs::path golden = fs::path(TOYSTORE_GOLDEN_DIR) / file;
        if (const char* update = std::getenv("TOYSTORE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            ASSERT_TRUE(platform::Files::WriteAllText(golden, actual)) << golden;
            return;
        }
        EXPECT_EQ(platform::Files::ReadAllText(golden).value_or("(missing)"), actual)
            << golden.string() << " differs; after an intended change rewrite it with "
            << "TOYSTORE_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden";
    }

    fs::path dir;
};

TEST_F(GoldenTest, BothBotRunsRepeatToTheByteAndMatchTheGoldenFiles) {
    const BotRun first = Run(dir / "a", "first-a"), returning = Run(dir / "a", "returning-a");
    const BotRun firstAgain = Run(dir / "b", "first-b"), returningAgain = Run(dir / "b", "returning-b");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(returning.exitCode, 0);
    ASSERT_FALSE(first.dump.empty());
    EXPECT_EQ(first.dump, firstAgain.dump) << "same seed and bot, another data folder";
    EXPECT_EQ(returning.dump, returningAgain.dump);
    EXPECT_EQ(first.shelves, firstAgain.shelves);
    EXPECT_EQ(returning.shelves, returningAgain.shelves);
    EXPECT_NE(first.dump.find("ShelfData/MyDataAsset_"), std::string::npos) << "shelf files relative";
    EXPECT_EQ(first.dump.find(dir.string()), std::string::npos) << "no path of this run's folder";

    Golden("first_run.json", first.dump);
    Golden("first_run_shelves.txt", first.shelves);
    Golden("returning.json", returning.dump);
    Golden("returning_shelves.txt", returning.shelves);
}

TEST_F(GoldenTest, TheDemoPrintsTheShelfSummaryAndTheStateOnlyWhereAsked) {
    const BotRun run = Run(dir / "data", "demo");
    ASSERT_EQ(run.exitCode, 0);
    // The first run's day, served to its end, then the shelves the customers left.
    EXPECT_EQ(run.shelves.rfind("Day 1: ", 0), 0u) << run.shelves;
    EXPECT_NE(run.shelves.find(" of 20 shelf rows hold goods\n"), std::string::npos) << run.shelves;
    EXPECT_EQ(run.shelves.find('{'), std::string::npos) << "no JSON on standard output";
    EXPECT_EQ(run.dump.rfind("{", 0), 0u) << "the state went to the --dump-state file";
}

TEST_F(GoldenTest, TheBotFindsTheRackAndTheTrashCanWhereverTheLayoutPutsThem) {
    // A copy of the content with the metal rack and the trash can moved across the store.
    const fs::path content = dir / "content";
    fs::copy(fs::path(TOYSTORE_GOLDEN_DIR) / ".." / ".." / "data", content, fs::copy_options::recursive);
    auto layout = nlohmann::json::parse(platform::Files::ReadAllText(content / "store_layout.json").value());
    for (auto& fixture : layout["fixtures"])
        if (fixture["name"] == "MetalRack") fixture["position"] = {3.2, 0, 4.6};
    for (auto& block : layout["blocks"])
        if (block["name"] == "TrashCan") block["position"] = {-6.2, 0.45, 1.0};
    ASSERT_TRUE(platform::Files::WriteAllText(content / "store_layout.json", layout.dump(1)));
    // The player bot finds both by their names: the tutorial's box goes onto the moved rack and
    // into the moved trash can, and the day is played to its report.
    ::setenv("TOYSTORE_CONTENT_DIR", content.c_str(), 1);
    const BotRun first = Run(dir / "data", "first");
    ::unsetenv("TOYSTORE_CONTENT_DIR");
    const std::string log = platform::Files::ReadAllText(dir / "first.log").value_or("");
    EXPECT_EQ(first.exitCode, 0) << log;
    EXPECT_EQ(first.shelves.rfind("Day 1: ", 0), 0u) << first.shelves;
    EXPECT_NE(log.find("Tutorial: complete"), std::string::npos);
    EXPECT_NE(log.find("onto MetalRackRow"), std::string::npos) << "the moved metal rack was stocked";
    const auto state = nlohmann::json::parse(first.dump);
    int trashed = 0;
    for (const auto& [key, value] : state["prefs"].items())
        if (key.rfind("destroy1StarterBox", 0) == 0 && value == 1) ++trashed;
    EXPECT_GE(trashed, 1) << "the tutorial's empty box went into the moved trash can";
}

TEST_F(GoldenTest, ADataFolderThatCannotBeCreatedStopsTheStart) {
    ASSERT_TRUE(platform::Files::WriteAllText(dir / "a-file", "not a folder\n"));
    const BotRun run = Run(dir / "a-file" / "data", "blocked");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(platform::Files::ReadAllText(dir / "blocked.log").value_or("").find("cannot be used"), std::string::npos);
}

}  // namespace

// The local analytics service: its events file reads back exactly what was recorded, it is
// rotated at its size cap, and nothing waiting is lost while its folder cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/LocalAnalyticsSink.h"
#include "platform/Log.h"
#include "platform/WallClock.h"

namespace {

namespace fs = std::filesystem;
using platform::LocalAnalyticsSink;

// The fixture gives each test a folder of its own, named after the process and the test, so runs
// side by side do not write into each other's files, and it holds the clock still so that time
// stamps can be compared as text.
class AnalyticsSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsole(false);
        folder = fs::temp_directory_path() / ("toystore-analytics-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // The stamp the first test expects, 09:00:00, is this time; it moves only when a test
        // advances the clock.
        platform::WallClock::Set(*platform::DateTime::Make(2025, 1, 6, 9, 0, 0));
    }
    void TearDown() override {
        platform::WallClock::UseSystemClock();
        fs::remove_all(folder);
        platform::Log::SetConsole(true);
    }
    // Reads one JSON value per line. A missing file gives an empty list, so callers check the
    // count before they index; a line that is not whole JSON throws and fails the test.
    std::vector<nlohmann::ordered_json> Lines(const std::string& file) {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(folder / file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    fs::path folder;
};

TEST_F(AnalyticsSinkTest, TheEventsFileReadsBackExactlyWhatWasRecorded) {
    {
        LocalAnalyticsSink sink(folder);
        ASSERT_TRUE(sink.Available());
        EXPECT_TRUE(sink.Record("user_start_day1", {}));
        platform::WallClock::Advance(1.5);
        EXPECT_TRUE(sink.Record("Dirova_Revenue_1", {{"value", 0.11}, {"currency", "USD"}}));
        // The line break inside the name has to be escaped in the file. Written raw, it would
        // split the record in two, and the parse in Lines would fail.
        EXPECT_TRUE(sink.Record("name \"quoted\"\nand ünïcode", {{"n", 3}}));
        EXPECT_FALSE(fs::exists(folder / "events.jsonl")) << "kept in memory until a flush";
        sink.Flush();
    }
    const auto lines = Lines("events.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // The whole object is compared, so an event recorded without parameters must carry no "params"
    // key at all.
    EXPECT_EQ(lines[0], (nlohmann::ordered_json{{"time", "2025-01-06T09:00:00"}, {"name", "user_start_day1"}}));
    EXPECT_EQ(lines[1]["name"], "Dirova_Revenue_1");
    EXPECT_EQ(lines[1]["params"]["value"].get<double>(), 0.11) << "doubles read back to the bit";
    EXPECT_EQ(lines[1]["params"]["currency"], "USD");
    EXPECT_EQ(lines[2]["name"], "name \"quoted\"\nand ünïcode");
    EXPECT_EQ(lines[2]["params"]["n"], 3);
}

TEST_F(AnalyticsSinkTest, AFileThatWouldPassItsCapIsRotatedAndTheOneBeforeItGoes) {
    // Even written without spaces, a line here takes 49 characters. Three lines, about 150 bytes,
    // fit under the cap of 200, while a second round on top would need about 300, so the flushes
    // of rounds 1 and 2 each start a new file.
    LocalAnalyticsSink sink(folder, 200);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i) sink.Record("event_" + std::to_string(round) + "_" + std::to_string(i), {});
        sink.Flush();
    }
    const auto current = Lines("events.jsonl"), previous = Lines("events.1.jsonl");
    ASSERT_EQ(current.size(), 3u);
    ASSERT_EQ(previous.size(), 3u);
    EXPECT_EQ(current[0]["name"], "event_2_0");
    // Round 1 has taken the place of round 0 in the single older file, so round 0 is gone.
    EXPECT_EQ(previous[0]["name"], "event_1_0");
    EXPECT_LE(fs::file_size(folder / "events.jsonl"), 200u);
}

TEST_F(AnalyticsSinkTest, EventsWaitWhileTheFolderCannotBeWrittenAndGoOutOnceItCan) {
    LocalAnalyticsSink sink(folder);
    // The folder's place is taken by a file: nothing can be written into it.
    fs::remove_all(folder);
    ASSERT_TRUE(platform::Files::WriteAllText(folder, "not a folder"));
    sink.Record("kept", {});
    sink.Flush();
    EXPECT_FALSE(fs::is_directory(folder));
    fs::remove(folder);
    // The test only removes the blocking file. This flush must make the folder again itself and
    // still have the event that the failed flush could not write.
    sink.Flush();
    const auto lines = Lines("events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "kept");
}

TEST_F(AnalyticsSinkTest, RevenueGoesBesideTheEvents) {
    {
        LocalAnalyticsSink sink(folder);
        // No Flush is called here: the line must be on disk by the time the sink is destroyed at
        // the end of this block.
        sink.RecordRevenue({"unit-1", "Rewarded", "LocalAds", "Rewarded", 0.025}, {{"country", "US"}});
    }
    const auto lines = Lines("revenue.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["revenue"].get<double>(), 0.025);
    EXPECT_EQ(lines[0]["network"], "LocalAds");
    EXPECT_EQ(lines[0]["params"]["country"], "US");
}

}  // namespace

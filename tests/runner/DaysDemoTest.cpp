// The days demo through the game executable: `--demo --days 3` on a fresh data folder plays
// three whole days at the counter, every day's money adds up to the cent, nobody is left in
// the store, and the same seed prints the same three summaries. The bot's own arithmetic (the
// change in drawer presses, the bill on the terminal's keys) and the --days option are here too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "runner/CommandLine.h"
#include "runner/DayBot.h"

namespace fs = std::filesystem;
using runner::DayBot;

namespace {

// The exit code stays -1 until the child process has ended.
struct DaysRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // what the demo prints
    nlohmann::json world;
};

// Runs the game once as a child process and returns when it has ended. The data folder, dump,
// printed text and log are all named after `name`, so two calls with different names share no file
// and the second run starts as fresh as the first.
DaysRun PlayDays(const fs::path& dir, const std::string& name, int days, int seed) {
    const fs::path data = dir / name, dump = dir / (name + ".json"), out = dir / (name + ".txt");
    const std::string cmd = std::string(TOYSTORE_BIN) + " --headless --demo --days " + std::to_string(days) +
                            " --seed " + std::to_string(seed) + " --data-dir " + data.string() + " --dump-state " +
                            dump.string() + " > " + out.string() + " 2> " + (dir / (name + ".log")).string();
    DaysRun run;
    // std::system returns a wait status, not the exit code itself; WEXITSTATUS takes the code out
    // of it.
    run.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
    // A file that was not written reads as empty text and gives no lines, so the caller's check of
    // the line count fails instead of this read.
    std::istringstream printed(platform::Files::ReadAllText(out).value_or(""));
    for (std::string line; std::getline(printed, line);) run.lines.push_back(line);
    // With no dump file the text is "{}" and world comes out null. The false keeps the parser from
    // throwing on text that is not JSON.
    run.world = nlohmann::json::parse(platform::Files::ReadAllText(dump).value_or("{}"), nullptr, false)["world"];
    return run;
}

// Rounds to whole cents so that sums compare as integers: 12.6 may be a hair off 1260 after the
// multiplication, and lround brings it back to 1260.
long Cents(const nlohmann::json& v) {
    return std::lround(v.get<double>() * 100);
}

TEST(DaysDemoTest, ThreeDaysAreServedAndTheSameSeedPrintsTheSameSummaries) {
    // The process id keeps test processes that run at the same moment out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("toystore-days-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const DaysRun first = PlayDays(dir, "first", 3, 5);
    const DaysRun again = PlayDays(dir, "again", 3, 5);
    // A failed ASSERT leaves the test before the remove_all at its end, so the log named here is
    // still there to read.
    ASSERT_EQ(first.exitCode, 0) << "see " << (dir / "first.log");
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines, again.lines);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check. Days are printed from 1, the index runs from 0.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(first.lines[i].rfind("Day " + std::to_string(i + 1) + ": ", 0), 0u);

    const nlohmann::json& days = first.world["days"];
    ASSERT_EQ(days.size(), 3u);
    EXPECT_GT(days[0]["served"].get<int>(), 0);
    EXPECT_GT(Cents(days[0]["income"]), 0);
    for (const auto& day : days) {
        // Closing cash is opening cash plus income less both costs. The day's profit has no part
        // in this sum.
        EXPECT_EQ(Cents(day["cashEnd"]), Cents(day["cashStart"]) + Cents(day["income"]) - Cents(day["supplyCost"]) -
                                             Cents(day["otherCost"]))
            << day.dump();
        EXPECT_TRUE(DayBot::DayAddsUp(day));
    }
    // Money carries over: a day opens with what the day before closed with, and the store's cash
    // at the end is the last day's closing cash.
    EXPECT_EQ(Cents(days[1]["cashStart"]), Cents(days[0]["cashEnd"]));
    EXPECT_EQ(Cents(first.world["cash"]), Cents(days[2]["cashEnd"]));
    EXPECT_EQ(first.world["day"], 4) << "three days ended, each counted once";
    EXPECT_TRUE(first.world["counter"]["customer"].is_null());
    EXPECT_EQ(first.world["customerLists"]["npcsinShop"], 0) << "every customer served or gone";
    fs::remove_all(dir);
}

// ChangePresses takes whole cents and returns one drawer name per press, with the biggest bill or
// coin that still fits first and repeats written out. Nothing due means no presses.
TEST(DayBotTest, TheChangeDueInDrawerPressesLargestFirst) {
    struct Case {
        int cents;
        std::vector<std::string> presses;
    };
    // 9999 splits into 50 + 20 + 20 + 5 + 4 x 1 = 99 dollars and 50 + 25 + 10 + 10 + 4 x 1 = 99
    // cents, sixteen presses in all.
    const Case cases[] = {
        {0, {}},
        {160, {"Cash1", "Coin50", "Coin10"}},
        {260, {"Cash1", "Cash1", "Coin50", "Coin10"}},
        {9999, {"Cash50", "Cash20", "Cash20", "Cash5", "Cash1", "Cash1", "Cash1", "Cash1", "Coin50", "Coin25",
                "Coin10", "Coin10", "Coin1", "Coin1", "Coin1", "Coin1"}},
        {41, {"Coin25", "Coin10", "Coin5", "Coin1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DayBot::ChangePresses(c.cents), c.presses) << c.cents;
}

TEST(DayBotTest, TheBillOnTheTerminalKeys) {
    using V = std::vector<std::string>;
    // The amount is typed as dollars without leading zeros, the point, then two digits of cents.
    // So 840 is 8.40, and 5 cents still needs a zero before the point and one after it: 0.05.
    EXPECT_EQ(DayBot::CardPresses(1250), (V{"Key1", "Key2", "KeyPoint", "Key5", "Key0"}));
    EXPECT_EQ(DayBot::CardPresses(840), (V{"Key8", "KeyPoint", "Key4", "Key0"}));
    EXPECT_EQ(DayBot::CardPresses(5), (V{"Key0", "KeyPoint", "Key0", "Key5"}));
    EXPECT_EQ(DayBot::CardPresses(10000), (V{"Key1", "Key0", "Key0", "KeyPoint", "Key0", "Key0"}));
}

TEST(DayBotTest, ADayAddsUpToTheCentOrNot) {
    // Only the closing cash varies: 40.00 + 12.60 - 3.30 - 1.00 = 48.30 is right, 48.31 is one
    // cent off, and 49.30 is what comes out when the other cost is left out.
    auto day = [](double end) {
        return DayBot::Json{{"day", 2}, {"served", 4}, {"income", 12.6}, {"supplyCost", 3.3}, {"otherCost", 1.0},
                            {"profit", 4.2}, {"cashStart", 40.0}, {"cashEnd", end}};
    };
    EXPECT_TRUE(DayBot::DayAddsUp(day(48.3)));
    EXPECT_FALSE(DayBot::DayAddsUp(day(48.31)));
    EXPECT_FALSE(DayBot::DayAddsUp(day(49.3)));
    EXPECT_EQ(DayBot::SummaryLine(day(48.3), 1),
              "Day 2: 4 customers served, income $12.60, profit $4.20, cash $48.30, shop level 1");
}

TEST(CommandLineTest, DaysArePlayedByTheDemoBot) {
    std::string error;
    auto counted = runner::ParseCommandLine({"--demo", "--days", "3", "--headless"}, &error);
    ASSERT_TRUE(counted) << error;
    EXPECT_EQ(counted->days, 3);
    EXPECT_TRUE(counted->headless);
    // A --days followed by another option counts as one day, and that option must not be swallowed
    // as its value.
    auto alone = runner::ParseCommandLine({"--demo", "--days", "--headless"}, &error);
    ASSERT_TRUE(alone) << error;
    EXPECT_EQ(alone->days, 1);
    EXPECT_EQ(runner::ParseCommandLine({"--demo", "--days=2"}, &error)->days, 2);
    // Without --days the field stays empty, which tells a demo without a day count from one of a
    // single day.
    EXPECT_FALSE(runner::ParseCommandLine({"--demo"}, &error)->days);
    // Refused are counts below 1, text, 1001 days, --days without --demo, and --days together with
    // a script.
    for (auto bad : std::vector<std::vector<std::string>>{{"--demo", "--days", "0"},
                                                          {"--demo", "--days", "-2"},
                                                          {"--demo", "--days=x"},
                                                          {"--demo", "--days", "1001"},
                                                          {"--days", "2"},
                                                          {"--demo", "--days", "2", "--script", "a.txt"}}) {
        EXPECT_FALSE(runner::ParseCommandLine(bad, &error)) << bad.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

// The demo through the game executable: `--demo --days 3` on fresh data folders of several
// seeds plays the tutorial's day and two more, every day's money and goods add up, nobody is
// left in the store; a run on an earlier run's save goes on with its days. The player bot's own
// arithmetic (the change in drawer presses, the bill on the terminal's keys, the clock) and the
// --days option are here too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "runner/CommandLine.h"
#include "runner/PlayerBot.h"

namespace fs = std::filesystem;
using runner::PlayerBot;

namespace {

// The exit code stays -1 until the child process has ended.
struct DaysRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // what the demo prints
    nlohmann::json world;
};

DaysRun PlayDays(const fs::path& dir, const std::string& name, int days, int seed, const std::string& extra = "") {
    const fs::path data = dir / name, dump = dir / (name + ".json"), out = dir / (name + ".txt");
    const std::string cmd = std::string(TOYSTORE_BIN) + " --headless --demo --days " + std::to_string(days) +
                            " --seed " + std::to_string(seed) + extra + " --data-dir " + data.string() + " --dump-state " +
                            dump.string() + " > " + out.string() + " 2> " + (dir / (name + ".log")).string();
    DaysRun run;
    run.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
    std::istringstream printed(platform::Files::ReadAllText(out).value_or(""));
    for (std::string line; std::getline(printed, line);) run.lines.push_back(line);
    run.world = nlohmann::json::parse(platform::Files::ReadAllText(dump).value_or("{}"), nullptr, false)["world"];
    return run;
}

// Rounds to whole cents so that sums compare as integers: 12.6 may be a hair off 1260 after the
// multiplication, and lround brings it back to 1260.
long Cents(const nlohmann::json& v) {
    return std::lround(v.get<double>() * 100);
}

// Each day's money and goods add up, and each day begins with what the one before ended with.
void ExpectLedgerHolds(const nlohmann::json& days, const std::string& run) {
    for (size_t i = 0; i < days.size(); ++i) {
        const auto& day = days[i];
        EXPECT_TRUE(PlayerBot::DayAddsUp(day)) << run << ": " << day.dump();
        EXPECT_TRUE(PlayerBot::GoodsAddUp(day)) << run << ": " << day.dump();
        if (i == 0) continue;
        EXPECT_EQ(day["day"], days[i - 1]["day"].get<int>() + 1) << run;
        EXPECT_EQ(Cents(day["cashStart"]), Cents(days[i - 1]["cashEnd"])) << run << ": " << day.dump();
        EXPECT_EQ(day["unitsStart"], days[i - 1]["unitsEnd"]) << run << ": " << day.dump();
    }
}

class DaysDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("toystore-days-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// With ads the bot sits through the interstitials and watches the report's video for 20 cash,
// which the day's income counts.
TEST_F(DaysDemoTest, WithLocalAdsTheBotWatchesTheDayEndVideoAndTheDaysStillAddUp) {
    const DaysRun run = PlayDays(dir, "ads", 2, 5, " --ads local");
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "ads.log");
    const std::string log = platform::Files::ReadAllText(dir / "ads.log").value_or("");
    size_t rewards = 0;
    for (size_t at = log.find("Reward given: 20 CASH"); at != std::string::npos; at = log.find("Reward given: 20 CASH", at + 1))
        ++rewards;
    EXPECT_EQ(rewards, 2u) << "one video at each day's end";
    EXPECT_NE(log.find("interstitial_shown"), std::string::npos);
    ExpectLedgerHolds(run.world["days"], "ads");
}

// On a returning player's save the delivery offer comes from level 2 on: with ads the bot calls
// the character for a bare row, and the goods it brings join the day's deliveries, so the days
// still add up.
TEST_F(DaysDemoTest, OnAReturningSaveTheBotCallsTheDeliveryCharacterAndTheDaysStillAddUp) {
    ASSERT_EQ(PlayDays(dir, "delivery", 1, 5).exitCode, 0);
    const DaysRun run = PlayDays(dir, "delivery", 2, 5, " --ads local");
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "delivery.log");
    const std::string log = platform::Files::ReadAllText(dir / "delivery.log").value_or("");
    EXPECT_NE(log.find("Reward given: Delivery Boy Hired Successfully"), std::string::npos);
    EXPECT_NE(log.find("Delivery service: 12 units of"), std::string::npos);
    ASSERT_TRUE(run.world["delivery"].is_object());
    EXPECT_EQ(run.world["delivery"]["character"]["state"], "idle") << "the character went home before the day ended";
    ExpectLedgerHolds(run.world["days"], "delivery");
}

// A short soak: fresh folders on a few seeds, the tutorial's day and two more, every day
// balanced. Which customer comes and how it pays differ from seed to seed; the bot plays each.
TEST_F(DaysDemoTest, FreshFoldersOnSeveralSeedsPlayThreeBalancedDays) {
    for (int seed : {3, 7, 11, 26}) {
        const std::string name = "seed" + std::to_string(seed);
        const DaysRun run = PlayDays(dir, name, 3, seed);
        ASSERT_EQ(run.exitCode, 0) << "see " << (dir / (name + ".log"));
        ASSERT_EQ(run.lines.size(), 3u) << name;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(run.lines[i].rfind("Day " + std::to_string(i + 1) + ": ", 0), 0u);
        const nlohmann::json& days = run.world["days"];
        ASSERT_EQ(days.size(), 3u) << name;
        ExpectLedgerHolds(days, name);
        EXPECT_EQ(Cents(days[0]["cashStart"]), 4000) << "a new game starts with $40";
        EXPECT_GT(days[0]["unitsStart"].get<int>(), 0) << "the starter boxes";
        EXPECT_GT(days[0]["served"].get<int>(), 0);
        EXPECT_GT(days[1]["unitsSold"].get<int>(), 0) << name << ": the second day sells too";
        EXPECT_EQ(Cents(run.world["cash"]), Cents(days[2]["cashEnd"]));
        EXPECT_EQ(run.world["day"], 4) << "three days ended, each counted once";
        EXPECT_EQ(run.world["customerLists"]["npcsinShop"], 0) << "every customer served or gone";
        EXPECT_EQ(run.world["tutorial"]["step"], "Complete");
    }
}

// The bot unlocks the cotton candy cart, orders bottles and spins candy; street customers take
// them and pay at the counter, and every day's goods balance with the candies the bottles made.
TEST_F(DaysDemoTest, TheBotWorksTheCottonCandyCartAndItsDaysStillBalance) {
    const DaysRun run = PlayDays(dir, "cart", 4, 5);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "cart.log");
    const nlohmann::json& days = run.world["days"];
    ASSERT_EQ(days.size(), 4u);
    ExpectLedgerHolds(days, "cart");
    EXPECT_EQ(run.world["cottonCandy"]["unlocked"], true);
    int made = 0;
    for (const auto& day : days) made += day["unitsMade"].get<int>();
    EXPECT_GT(made, 0) << "bottles became candies";
    const std::string log = platform::Files::ReadAllText(dir / "cart.log").value_or("");
    // A customer who took a candy was served: the log names it taking one and then paying.
    bool paidForCandy = false;
    for (size_t at = log.find(" takes a cotton candy"); at != std::string::npos && !paidForCandy;
         at = log.find(" takes a cotton candy", at + 1)) {
        const size_t start = log.rfind("Customer ", at);
        const std::string who = log.substr(start, at - start);
        paidForCandy = log.find(who + " has paid", at) != std::string::npos;
    }
    EXPECT_TRUE(paidForCandy) << "see " << (dir / "cart.log");
}

// The demo goes on from the save it is given: a second run's first day is the day after the
// first run's last, with its cash and goods.
TEST_F(DaysDemoTest, ARunOnAnEarlierRunsSaveContinuesItsDaysCashAndGoods) {
    const DaysRun first = PlayDays(dir, "first", 1, 4);
    ASSERT_EQ(first.exitCode, 0) << "see " << (dir / "first.log");
    const DaysRun second = PlayDays(dir, "first", 2, 4);
    ASSERT_EQ(second.exitCode, 0) << "see " << (dir / "first.log");
    ASSERT_EQ(first.world["days"].size(), 1u);
    ASSERT_EQ(second.world["days"].size(), 2u);
    const auto& before = first.world["days"][0];
    const auto& after = second.world["days"][0];
    EXPECT_EQ(after["day"], 2);
    EXPECT_EQ(Cents(after["cashStart"]), Cents(before["cashEnd"]));
    EXPECT_EQ(after["unitsStart"], before["unitsEnd"]);
    ExpectLedgerHolds(second.world["days"], "second");
    EXPECT_EQ(second.world["day"], 4);
    EXPECT_EQ(second.lines[0].rfind("Day 2: ", 0), 0u);
}

TEST(PlayerBotTest, TheChangeDueInDrawerPressesLargestFirst) {
    struct Case {
        int cents;
        std::vector<std::string> presses;
    };
    const Case cases[] = {
        {0, {}},
        {160, {"Cash1", "Coin50", "Coin10"}},
        {260, {"Cash1", "Cash1", "Coin50", "Coin10"}},
        {9999, {"Cash50", "Cash20", "Cash20", "Cash5", "Cash1", "Cash1", "Cash1", "Cash1", "Coin50", "Coin25",
                "Coin10", "Coin10", "Coin1", "Coin1", "Coin1", "Coin1"}},
        {41, {"Coin25", "Coin10", "Coin5", "Coin1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerBot::ChangePresses(c.cents), c.presses) << c.cents;
}

TEST(PlayerBotTest, TheNextPiecePassesOverWhatTheDrawerRefused) {
    struct Case {
        int cents;
        std::set<std::string> refused;
        std::string piece;
    };
    const Case cases[] = {
        {440, {}, "Cash1"},
        {440, {"Cash1"}, "Coin50"},
        {90, {"Coin50", "Coin25"}, "Coin10"},
        {100, {}, "Cash1"},
        {99, {}, "Coin50"},
        {3, {"Coin1"}, ""},
        {0, {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerBot::NextPiece(c.cents, c.refused), c.piece) << c.cents;
}

TEST(PlayerBotTest, TheBillOnTheTerminalKeys) {
    using V = std::vector<std::string>;
    EXPECT_EQ(PlayerBot::CardPresses(1250), (V{"Key1", "Key2", "KeyPoint", "Key5", "Key0"}));
    EXPECT_EQ(PlayerBot::CardPresses(840), (V{"Key8", "KeyPoint", "Key4", "Key0"}));
    EXPECT_EQ(PlayerBot::CardPresses(5), (V{"Key0", "KeyPoint", "Key0", "Key5"}));
    EXPECT_EQ(PlayerBot::CardPresses(10000), (V{"Key1", "Key0", "Key0", "KeyPoint", "Key0", "Key0"}));
}

TEST(PlayerBotTest, ADayAddsUpInMoneyAndGoodsOrNot) {
    auto day = [](double end, int unitsEnd) {
        return PlayerBot::Json{{"day", 2},          {"served", 4},          {"income", 12.6},  {"supplyCost", 3.3},
                               {"otherCost", 1.0},  {"profit", 4.2},        {"cashStart", 40.0}, {"cashEnd", end},
                               {"unitsStart", 30},  {"unitsDelivered", 12}, {"unitsSold", 9},  {"unitsDiscarded", 2},
                               {"unitsEnd", unitsEnd}};
    };
    EXPECT_TRUE(PlayerBot::DayAddsUp(day(48.3, 31)));
    EXPECT_FALSE(PlayerBot::DayAddsUp(day(48.31, 31)));
    EXPECT_FALSE(PlayerBot::DayAddsUp(day(49.3, 31)));
    EXPECT_TRUE(PlayerBot::GoodsAddUp(day(48.3, 31)));
    EXPECT_FALSE(PlayerBot::GoodsAddUp(day(48.3, 32)));
    EXPECT_FALSE(PlayerBot::GoodsAddUp(day(48.3, 30)));
    EXPECT_FALSE(PlayerBot::GoodsAddUp(PlayerBot::Json{{"day", 1}})) << "a day without its goods";
    EXPECT_EQ(PlayerBot::SummaryLine(day(48.3, 31), 1),
              "Day 2: 4 customers served, income $12.60, profit $4.20, cash $48.30, shop level 1");
}

TEST(PlayerBotTest, TheClockAsMinutesAfterMidnight) {
    using Json = PlayerBot::Json;
    EXPECT_EQ(PlayerBot::ClockMinutes(Json("09:00 AM")), 9 * 60);
    EXPECT_EQ(PlayerBot::ClockMinutes(Json("12:05 AM")), 5);
    EXPECT_EQ(PlayerBot::ClockMinutes(Json("12:30 PM")), 12 * 60 + 30);
    EXPECT_EQ(PlayerBot::ClockMinutes(Json("09:00 PM")), 21 * 60);
    for (const Json& bad : {Json(nullptr), Json("9 PM"), Json("13:00 PM"), Json("09:60 AM"), Json("09:00 XM"), Json(900)})
        EXPECT_EQ(PlayerBot::ClockMinutes(bad), -1) << bad.dump();
}

// A day the game was closed on with three customers queueing after 9 PM (nobody served them):
// the next start brings them back with their goods, the demo serves them, and the day's goods
// and money add up with the units they carried.
TEST_F(DaysDemoTest, CustomersQueueingAtAQuitComeBackAndTheirDayAddsUp) {
    const fs::path data = dir / "queue";
    const fs::path script = fs::path(TOYSTORE_TEST_SCRIPTS_DIR) / ".." / ".." / "data" / "bots" / "day.txt";
    const std::string day = std::string(TOYSTORE_BIN) + " --headless --script " + script.string() + " --data-dir " +
                            data.string() + " > /dev/null 2> " + (dir / "script.log").string();
    ASSERT_EQ(WEXITSTATUS(std::system(day.c_str())), 0) << "see " << (dir / "script.log");
    ASSERT_TRUE(fs::exists(data / "checkout_customers.json")) << "the queue is kept at the quit";
    const DaysRun run = PlayDays(dir, "queue", 1, 1);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "queue.log");
    const nlohmann::json& days = run.world["days"];
    ASSERT_EQ(days.size(), 1u);
    ExpectLedgerHolds(days, "queue");
    EXPECT_GE(days[0]["served"].get<int>(), 3) << "the customers brought back are served";
    EXPECT_GE(days[0]["unitsSold"].get<int>(), 6);
    EXPECT_FALSE(fs::exists(data / "checkout_customers.json"));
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

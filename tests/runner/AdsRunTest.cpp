// Ads through the game executable: a returning player's run on the local network starts the
// network, shows the interstitial when the countdown ends and skips it by its button, the same
// in two runs down to the dump; a bad ads file stops the start. The script's background command
// pauses the game and moves the wall clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/LocalAnalyticsSink.h"
#include "platform/WallClock.h"
#include "runner/GameServices.h"
#include "tests/support/GameWorld.h"

namespace fs = std::filesystem;

namespace {

// A returning player arrives, waits for the countdown's interstitial and skips it.
constexpr const char* kScript =
    "set-pref int StartGame 1\n"
    "set-pref int isv16 1\n"
    "wait 13\n"
    "press LanguageOk\n"
    "wait 96\n"
    "expect ui AdSkipButton visible\n"
    "expect world ads.network.showing local-interstitial\n"
    "press AdSkipButton\n"
    "wait 1\n"
    "expect ui AdScreen hidden\n"
    "expect world ads.countdown.running true\n";

// The exit code stays -1 until the process has run; the log holds both output streams, and the
// dump is empty when the game wrote none.
struct AdsRun {
    int exitCode = -1;
    std::string log, dump;
};

// Each test works in its own temporary folder, named by process id and test name so that runs side
// by side do not meet. Leftovers under that name are removed before the script is written.
class AdsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("toystore-adsrun-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(platform::Files::WriteAllText(dir / "script.txt", kScript));
    }
    void TearDown() override { fs::remove_all(dir); }
    // Plays the script in a separate process. The name picks the data folder, dump and log, so two
    // names in one test start from separate, fresh saves. The ads argument is passed on as given:
    // "local", "none" or the path of an ads file.
    AdsRun Run(const std::string& name, const std::string& ads) {
        const fs::path dump = dir / (name + ".json"), log = dir / (name + ".log");
        const std::string cmd = std::string(TOYSTORE_BIN) + " --headless --ads " + ads + " --script " +
                                (dir / "script.txt").string() + " --data-dir " + (dir / name).string() +
                                " --dump-state " + dump.string() + " > " + log.string() + " 2>&1";
        AdsRun run;
        // std::system returns a wait status, from which the macro takes the game's own exit code.
        run.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
        run.log = platform::Files::ReadAllText(log).value_or("");
        run.dump = platform::Files::ReadAllText(dump).value_or("");
        return run;
    }
    fs::path dir;
};

// Both runs get the same script and no seed option, so any difference between the dumps would come
// from the game itself.
TEST_F(AdsRunTest, ALocalNetworkShowsTheCountdownsInterstitialAndTwoRunsAgree) {
    const AdsRun first = Run("a", "local"), second = Run("b", "local");
    // Exit code 0 means every expectation in the script held, including the skip. It is asserted
    // before the dump is parsed, as parsing an empty dump would throw.
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.log.find("[ADS] Ad initialization completed"), std::string::npos);
    EXPECT_NE(first.log.find("[AdTimer] Time is up: showing the interstitial"), std::string::npos);
    EXPECT_EQ(first.dump, second.dump) << "the ad network's draws come from the seed";
    const auto world = nlohmann::json::parse(first.dump)["world"]["ads"];
    // The dump is taken after the skip: nothing is showing any more and the countdown has begun
    // again.
    EXPECT_EQ(world["network"]["showing"], "");
    EXPECT_TRUE(world["countdown"]["running"]);
}

// The same script is meant to fail here: the load finds no fill, so the skip button is still
// hidden when the script expects it visible.
TEST_F(AdsRunTest, WithoutAdsTheCountdownsEndShowsNothing) {
    const AdsRun run = Run("none", "none");
    EXPECT_NE(run.exitCode, 0) << "no interstitial to skip";
    EXPECT_NE(run.log.find("it is hidden"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("[ADS] Interstitial ad load failed: no fill"), std::string::npos);
}

TEST_F(AdsRunTest, AnAdsFileThatCannotBeUsedStopsTheStartNamingIt) {
    // A fill rate of 7 is refused while the options are read. The message must give both the file
    // and the key, so a player can find the bad entry.
    ASSERT_TRUE(platform::Files::WriteAllText(dir / "bad_ads.json", R"({"fillRate": 7})"));
    const AdsRun run = Run("bad", (dir / "bad_ads.json").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log.find("bad_ads.json: \"fillRate\""), std::string::npos) << run.log;
}

// Runs inside the test process instead of through the executable, so the clock and the events file
// can be looked at before and after the pause.
class BackgroundTest : public testworld::GameWorld {};

TEST_F(BackgroundTest, TheGamePausesTheWallClockMovesOnAndTheEventsAreWrittenOut) {
    std::string error;
    // The services are added to the opened engine before the game scene starts.
    ASSERT_TRUE(runner::GameServices::Add(Open().engine(), options, &error)) << error;
    SeedReturningPlayer(100);
    StartGameScene();
    const platform::DateTime before = platform::WallClock::Now();
    const fs::path events = dir / platform::LocalAnalyticsSink::kFolder / platform::LocalAnalyticsSink::kEventsFile;
    // Without this check, finding the file after the pause would not show that the pause wrote it.
    EXPECT_FALSE(fs::exists(events)) << "the events wait in memory";
    runner::ScriptError scriptError{};
    auto script = runner::Script::Parse("background 600\n", &scriptError);
    ASSERT_TRUE(script);
    EXPECT_EQ(harness->Play(*script), 0);
    EXPECT_GE(platform::WallClock::Now().SecondsSince(before), 600);
    // The upper bound leaves one second for the time that passes while the command plays, so the
    // clock moves by the 600 seconds once and not twice.
    EXPECT_LE(platform::WallClock::Now().SecondsSince(before), 601);
    EXPECT_TRUE(fs::exists(events)) << "a pause writes the events out";
    // A negative duration is refused when the script is parsed, before any command is played.
    EXPECT_FALSE(runner::Script::Parse("background -1\n", &scriptError));
}

}  // namespace

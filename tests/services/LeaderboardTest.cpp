// The leaderboard's best profit across restarts with the scores a broken total could give,
// the leaderboard window, and the community link's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/LinkOpener.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "platform/WorldState.h"
#include "services/DiscordOpener.h"
#include "services/GameServicesManager.h"
#include "startup/SceneLoader.h"
#include "tests/support/GameWorld.h"

namespace servicestest {
namespace {

using services::GameServicesManager;

// The fraction is cut off toward zero, so -40.5 gives -40 and not -41. Scores are held within a
// thousand million either way, infinity included, and a profit that is not a number counts as 0.
TEST(LeaderboardScoreTest, TheProfitIsTruncatedAndWhatIsNoProfitIsClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, int64_t> cases[] = {
        {123.75, 123}, {0.99, 0},     {-40.5, -40}, {nan, 0}, {1e30, 1'000'000'000},
        {-1e30, -1'000'000'000}, {std::numeric_limits<double>::infinity(), 1'000'000'000},
    };
    for (const auto& [profit, score] : cases) EXPECT_EQ(GameServicesManager::Score(profit), score) << profit;
}

class LeaderboardTest : public testworld::GameWorld {
protected:
    // Fetched anew on each call, since the tests restart the game between posts and a kept
    // reference could outlive its manager. It needs a started game scene.
    GameServicesManager& Board() { return *GameServicesManager::instance; }
    platform::WorldState::Json Section() { return platform::WorldState::SectionOf(engine(), "leaderboard"); }
};

// Posts a series of profits and restarts after each, so every expected best is checked both in the
// running game and as loaded again. The loss and the value that is not a number leave 250
// standing. The huge profit is clamped to 1,000,000,000 and becomes the best, which 400 then
// cannot beat.
TEST_F(LeaderboardTest, TheBestProfitAndItsDateOutliveARestartWhateverTheLaterScores) {
    struct Post {
        double profit;
        int64_t best;  // the board's best after it
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Post posts[] = {{250.4, 250}, {-30, 250}, {nan, 250}, {1e30, 1'000'000'000}, {400, 1'000'000'000}};
    SeedReturningPlayer(100);
    StartGameScene();
    EXPECT_TRUE(Section()["best"].is_null()) << "no sale yet";
    std::string bestDate;
    for (const Post& post : posts) {
        // The clock moves on before each post, so a lower score that wrongly renewed the date
        // would show up as a different one.
        platform::WallClock::Advance(60);
        Board().PostProfit(post.profit);
        // While the best is still 250, the date from the first post is kept for comparison. Once
        // another score leads, the date is taken from the board again.
        if (Board().Best()->score != posts[0].best || bestDate.empty()) bestDate = Board().Best()->date.ToString();
        EXPECT_EQ(Board().Best()->score, post.best) << post.profit;
        Restart();
        StartGameScene();
        EXPECT_EQ(Section()["best"], post.best) << "after a restart, " << post.profit;
        EXPECT_EQ(Section()["date"], bestDate) << "the date the best was reached";
    }
}

TEST_F(LeaderboardTest, TheWindowShowsTheBestAndADamagedFileStartsAnEmptyBoard) {
    SeedReturningPlayer(100);
    // The cut-off JSON has to be on disk before the scene starts, because the board is loaded
    // then. The damage is logged as an error and the game carries on.
    platform::Files::WriteAllText(platform::DataFolder::Path() / GameServicesManager::kFile, "{\"boards\": [17");
    platform::LogCapture log;
    StartGameScene();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "leaderboard.json"));
    Board().PostProfit(88.9);
    ASSERT_TRUE(Press("SettingsBtn"));
    ASSERT_TRUE(Press("LeaderboardBtn"));
    EXPECT_TRUE(Shown("LeaderboardPanel"));
    EXPECT_EQ(TextOf("LeaderboardBest"), "Best profit: $88\n" + Board().Best()->date.ToString());
    // The event names are matched as the game logs them, odd spelling included.
    EXPECT_TRUE(log.Contains("[analytics] LeadorBoard_Btn_Clk"));
    EXPECT_TRUE(log.Contains("[analytics] Show_LeadorBoard"));
}

// A platform whose sign-in hands out a known access code.
class KnownCodeServices : public platform::LocalGameServices {
public:
    using LocalGameServices::LocalGameServices;
    // An easily recognised value, so that a search of the log and the report would find it.
    std::string RequestServerSideAccess() override { return "SECRET-ACCESS-CODE-42"; }
};

TEST_F(LeaderboardTest, TheAccessCodeOfTheSignInIsNeverLogged) {
    SeedReturningPlayer(100);
    StartGameScene();
    // Capturing starts before the backend is swapped, so whatever the sign-in logs is searched
    // too.
    platform::LogCapture log;
    Board().UseBackend(std::make_unique<KnownCodeServices>(dir / "board.json"));
    Board().PostProfit(10);
    Board().ShowLeaderboard();
    // Shows that the sign-in really took place; without it, the missing code below would prove
    // nothing.
    EXPECT_TRUE(log.Contains("Signed in to the game services as Local player"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("SECRET-ACCESS"), std::string::npos) << line.text;
    EXPECT_EQ(platform::WorldState::Report(engine(), {}).dump().find("SECRET-ACCESS"), std::string::npos);
}

// Notes each address instead of opening it. It always reports success, so a false result from the
// opener can only come from its own checks.
class RecordingLinks : public platform::LinkBackend {
public:
    bool Open(const std::string& url, std::string*) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The host must equal an allowed one, ignoring case, so a longer name that merely begins with it
// fails. User names, ports and characters with a meaning to a shell are refused, even on an
// allowed host.
TEST(LinkOpenerTest, OnlyHttpsToAnAllowedHostIsOpened) {
    const std::vector<std::string> hosts = {"discord.gg", "discord.com"};
    const std::pair<const char*, bool> cases[] = {
        {"https://discord.gg/toystore", true},
        {"https://DISCORD.com/invite/abc?x=1", true},
        {"https://discord.gg", true},
        {"http://discord.gg/toystore", false},
        {"https://evil.example/discord.gg", false},
        {"https://discord.gg.evil.example/x", false},
        {"https://user@discord.gg/x", false},
        {"https://discord.gg:8443/x", false},
        {"https://discord.gg/x;rm -rf ~", false},
        {"https://discord.gg/$(reboot)", false},
        {"https://discord.gg/a`b`", false},
        {"https://discord.gg/a|b", false},
        {"https://discord.gg/a&b", false},
        {"https://discord.gg/a\nb", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    auto links = std::make_shared<RecordingLinks>();
    platform::LinkOpener::SetBackend(links);
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(platform::LinkOpener::IsAllowed(url, hosts), allowed) << url;
        EXPECT_EQ(platform::LinkOpener::Open(url, hosts), allowed) << url;
    }
    // The backend is set for the whole process, so the recorder is taken out before later tests
    // run.
    platform::LinkOpener::SetBackend(nullptr);
    // One entry for each of the three allowed rows, so no refused address reached the backend.
    EXPECT_EQ(links->opened.size(), 3u);
    EXPECT_EQ(links->opened[0], "https://discord.gg/toystore");
}

// No recorder is set here, so the default backend only logs what it would open. The filter keeps
// the analytics and link lines in the order they were written.
TEST_F(LeaderboardTest, TheCommunityButtonLogsBothEventsInOrderAndOpensTheInvite) {
    SeedReturningPlayer(100);
    StartGameScene();
    platform::LogCapture log;
    ASSERT_TRUE(Press("SettingsBtn"));
    ASSERT_TRUE(Press("CommunityBtn"));
    std::vector<std::string> events;
    for (const auto& line : log.Lines())
        if (line.text.rfind("[analytics] ", 0) == 0 || line.text.rfind("[link] ", 0) == 0) events.push_back(line.text);
    EXPECT_EQ(events, (std::vector<std::string>{"[analytics] JoinDiscord", "[analytics] Open_Discord",
                                                "[link] would open https://discord.gg/toystore"}));
    auto* opener = engine().FindObjectOfType<services::DiscordOpener>();
    ASSERT_NE(opener, nullptr);
    opener->discordURL = "https://discord.gg.example.net/x";
    // The successful opening above is cleared from the log, or the last check would find its line.
    log.Clear();
    EXPECT_FALSE(opener->OpenDiscord());
    EXPECT_FALSE(log.Contains("[link] would open"));
}

}  // namespace
}  // namespace servicestest

namespace servicestest {
namespace {

// The first call opens the preset invite. The second uses a host that is not allowed and adds
// nothing, so just one address is recorded.
TEST_F(LeaderboardTest, TheSplashScreensCommunityLinkGoesThroughTheSameChecks) {
    Open();
    engine().LoadScene("Splash");
    Step();
    auto* loader = engine().FindObjectOfType<startup::SceneLoader>();
    ASSERT_NE(loader, nullptr);
    auto links = std::make_shared<RecordingLinks>();
    platform::LinkOpener::SetBackend(links);
    loader->OpenDiscord();
    loader->community->discordURL = "https://evil.example/invite";
    loader->OpenDiscord();
    platform::LinkOpener::SetBackend(nullptr);
    EXPECT_EQ(links->opened, std::vector<std::string>{"https://discord.gg/toystore"});
}

}  // namespace
}  // namespace servicestest

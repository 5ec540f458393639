// Ad revenue and analytics in the game: impressions gathered into the threshold events, a sum
// cleared only once its event was taken, events waiting for the service, and what the first-run
// reset keeps.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Files.h"
#include "platform/LocalAnalyticsSink.h"
#include "rewards/DirovaManager.h"
#include "tests/rewards/AdsFixture.h"

namespace rewardstest {
namespace {

using rewards::DirovaManager;

// The thresholds are set through static calls, so a value would outlive its test; both go back to
// 0 before the base fixture takes its world down.
class RevenueTest : public AdsWorld {
protected:
    void TearDown() override {
        DirovaManager::SetRevenueThreshold(0);
        DirovaManager::SetAdCountThreshold(0);
        AdsWorld::TearDown();
    }
    // Any format other than "Rewarded" gets the interstitial ad unit. The ids come from the
    // running ads manager, so the game must be started first.
    platform::AdImpression Impression(double revenue, const std::string& format = "Rewarded") {
        return {format == "Rewarded" ? Ads().RewardedAdUnitId : Ads().InterstitialAdUnitId, format, "LocalAds", format,
                revenue};
    }
    // Reads the whole events file anew on each call, so the result covers everything logged since
    // the folder was made, oldest first. The sink is flushed first because events wait in memory
    // until then. With no sink or no file the result is empty.
    std::vector<nlohmann::ordered_json> Events(const std::string& name) {
        if (auto* sink = engine().GetSystem<platform::AnalyticsSink>()) sink->Flush();
        std::vector<nlohmann::ordered_json> found;
        std::ifstream in(dir / platform::LocalAnalyticsSink::kFolder / platform::LocalAnalyticsSink::kEventsFile);
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::ordered_json::parse(line);
            if (event["name"] == name) found.push_back(event);
        }
        return found;
    }
};

// The running sum goes 0.04, 0.08, 0.11, and only the third step reaches the threshold. The 1.1 s
// steps keep the reports further apart than the second within which the next test sees two
// interstitial reports merged.
TEST_F(RevenueTest, ImpressionsOf4And4And3CentsReportElevenCentsOnceAndClearTheCounter) {
    ReturningPlayerWithAds();
    for (double revenue : {0.04, 0.04, 0.03}) {
        Ads().OnAdRevenue(Impression(revenue));
        StepFor(1.1);
    }
    const auto reports = Events("Dirova_Revenue_1");
    ASSERT_EQ(reports.size(), 1u);
    // The three amounts have no exact binary form, so their sum is compared with a tolerance.
    EXPECT_NEAR(reports[0]["params"]["value"].get<double>(), 0.11, 1e-12);
    EXPECT_EQ(reports[0]["params"]["currency"], "USD");
    EXPECT_EQ(Prefs().GetString(DirovaManager::kRevenue1Key), "0");
    EXPECT_EQ(Events("ad_impression").size(), 3u);
    // The impression counter runs apart from the revenue sum: the revenue event clears the sum to
    // "0" but leaves the count at 3.
    EXPECT_EQ(Prefs().GetInt(DirovaManager::kAdCountKey), 3) << "counter 2 reports at the fifth";
}

TEST_F(RevenueTest, TwoInterstitialReportsWithinASecondAreOneImpression) {
    ReturningPlayerWithAds();
    Ads().OnAdRevenue(Impression(0.02, "Interstitial"));
    StepFor(0.5);
    Ads().OnAdRevenue(Impression(0.02, "Interstitial"));
    EXPECT_EQ(Events("ad_impression").size(), 1u);
    // The second report is dropped from the money as well as from the events: 0.02 is stored, not
    // 0.04.
    EXPECT_DOUBLE_EQ(DirovaManager::Stored(DirovaManager::kRevenue1Key), 0.02);
}

TEST_F(RevenueTest, ASumIsKeptWhenAnalyticsCannotTakeItsEvent) {
    // A file where the analytics folder belongs: the service cannot start in this run.
    std::filesystem::create_directories(dir);
    // Must be in place before the game starts, since that is when the service tries to open its
    // folder.
    ASSERT_TRUE(platform::Files::WriteAllText(dir / platform::LocalAnalyticsSink::kFolder, "in the way"));
    ReturningPlayerWithAds();
    ASSERT_FALSE(Ads().AnalyticsReady());
    // 0.15 is more than the 0.11 that was reported in the first test, so only the missing service
    // holds this event back.
    Ads().OnAdRevenue(Impression(0.15));
    EXPECT_DOUBLE_EQ(DirovaManager::Stored(DirovaManager::kRevenue1Key), 0.15) << "not reported, not cleared";
}

TEST_F(RevenueTest, EventsLoggedBeforeTheServiceStartsWaitForItInTheirOrder) {
    OpenWithAds();
    // The component is added by hand and no frame has run yet, which leaves a gap in which events
    // can be logged before the service is up.
    auto& ads = engine().CreateObject("AdsManager").AddComponent<rewards::AdsManager>();
    ASSERT_FALSE(ads.AnalyticsReady());
    // True here means the event was accepted into the queue, not that it was written.
    EXPECT_TRUE(ads.LogEvent("early_1"));
    EXPECT_TRUE(ads.LogEvent("early_2", {{"n", 2}}));
    Step();
    ASSERT_TRUE(ads.AnalyticsReady());
    // Called only for its flush. The file is then read directly, because the order across
    // different names matters here.
    Events("");
    std::vector<std::string> names;
    std::ifstream in(dir / platform::LocalAnalyticsSink::kFolder / platform::LocalAnalyticsSink::kEventsFile);
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::ordered_json::parse(line)["name"]);
    // The queued events come out ahead of the service's own start event.
    EXPECT_EQ(names, (std::vector<std::string>{"early_1", "early_2", "analytics_started"}));
}

TEST_F(RevenueTest, TheFirstRunResetKeepsUnreportedRevenueAndTheAnalyticsFolder) {
    OpenWithAds();
    // 0.07 lies below the threshold, so no report can clear it during the test.
    Prefs().SetString(DirovaManager::kRevenue1Key, "0.07");
    Prefs().SetInt(DirovaManager::kAdCountKey, 2);
    // The marker for the reset: cash going from 999 to the new game's 40 proves it ran, without
    // which the kept keys would prove nothing.
    Prefs().SetFloat("cash", 999);
    std::filesystem::create_directories(dir / "Analytics");
    ASSERT_TRUE(platform::Files::WriteAllText(dir / "Analytics" / "events.jsonl", "{\"name\":\"earlier\"}\n"));
    // Capturing starts before the scene loads so that the reset's own log lines are included.
    platform::LogCapture log;
    engine().LoadScene("level0");
    Step();
    ASSERT_TRUE(StepUntil([&] { return Prefs().GetFloat("cash") == 40; }, 10)) << "the reset ran";
    EXPECT_EQ(Prefs().GetString(DirovaManager::kRevenue1Key), "0.07");
    EXPECT_EQ(Prefs().GetInt(DirovaManager::kAdCountKey), 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "Analytics" / "events.jsonl"));
    EXPECT_FALSE(log.Contains("'Analytics'")) << "not named as an entry the game did not make";
}

}  // namespace
}  // namespace rewardstest

// The ad manager in the game with the local ad network: when it first calls the network, what a
// failed show leaves, the nine rewarded offers and the tickets their rewards pay, the countdown
// of a returning player.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CurrencyManager.h"
#include "day/DayLog.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "rewards/RewardedOffers.h"
#include "tests/rewards/AdsFixture.h"

namespace rewardstest {
namespace {

using rewards::AdsManager;

// Plays the ad manager inside a running game scene, from its first call to the network to the
// closing of an ad. Tests load placements, ask for a show, step the simulated time and press the
// ad's buttons, then compare the saved balances, the countdown and the log. The order matters: a
// show needs its placement loaded first, and a reward needs the video played to its end before it
// is closed. Tests about start-up load the scene themselves, because the fixture's helper returns
// after the rewarded video has loaded.
class AdsManagerTest : public AdsWorld {};

struct OfflineCase {
    // Spans of seconds, as the ads file writes them.
    const char* offline;
    double firstCall;  // real seconds after the manager's start
};

TEST_F(AdsManagerTest, TheNetworkIsFirstCalledAtTheFirstCheckThatFindsTheDeviceOnline) {
    // The manager waits 4 s, then 5 s, then checks every 2 s while offline.
    const OfflineCase cases[] = {
        {"[]", 9}, {"[[0, 20]]", 21}, {"[[0, 9.5]]", 11}, {"[[10, 30]]", 9}, {"[[0, 12], [12.5, 14]]", 15},
    };
    // Checks fall at 9, 11, 13 and so on. Offline until 20 s, the check at 19 s fails and the one
    // at 21 s succeeds. With the spans 0 to 12 and 12.5 to 14, the device is online between checks
    // at 12.2 s, but the check at 13 s misses that and the call comes at 15 s.
    for (const OfflineCase& c : cases) {
        Close();
        options.ads.reset();
        OpenWithAds(std::string(R"({"offline": )") + c.offline + "}");
        SeedReturningPlayer(100);
        // The scene is loaded directly, so the start time is taken one frame after the manager
        // appears and not after a longer start-up.
        engine().LoadScene("level0");
        Step();
        const double started = engine().time.realTime;
        // The call must fall in a window from 0.2 s before to 0.1 s after the expected second,
        // much narrower than the 2 s between checks.
        StepFor(c.firstCall - 0.2);
        EXPECT_FALSE(Ads().iConnected) << c.offline;
        StepFor(0.3);
        EXPECT_TRUE(Ads().iConnected) << c.offline << " at " << engine().time.realTime - started;
    }
}

// A fill rate of 0 makes every load fail, so retryAttempt counts the failures of a placement. The
// interstitial has no exact count here, because the countdown adds requests of its own.
TEST_F(AdsManagerTest, WithNoFillEveryPlacementFailsAndRetriesByItsRule) {
    OpenWithAds(R"({"fillRate": 0, "loadSeconds": [0.5, 0.5]})");
    SeedReturningPlayer(100);
    StartGameScene();
    StepFor(100);
    const auto failures = [&](AdsManager::Placement p) { return Ads().PlacementOf(p).retryAttempt; };
    // Interstitial and rewarded: the first load and its one retry (plus the countdown's
    // requests for the interstitial); the banner keeps doubling its wait: 2+4+8+16+32 s.
    EXPECT_EQ(failures(AdsManager::kRewarded), 2);
    EXPECT_EQ(failures(AdsManager::kSplash), 2);
    // Six failures need five waits, 62 s together, which fits into the 100 s even after the
    // network's late start. The next wait alone is 64 s.
    EXPECT_GE(failures(AdsManager::kMRec), 6);
    EXPECT_LE(failures(AdsManager::kMRec), 7);
    EXPECT_FALSE(Network().Showing());
}

// Loads succeed here and the display is what fails, so the manager has already put up its cover
// and taken its hold when the bad news arrives. Both must be undone, or the player would be left
// behind the cover with a countdown that never runs.
TEST_F(AdsManagerTest, AShowThatFailsLeavesNoCoverNoGuardAndTheCountdownRunningAgain) {
    AdsManager& ads = ReturningPlayerWithAds(
        R"({"fillRate": 1, "loadSeconds": [0.5, 0.5], "displayFailureRate": 1})");
    // The helper waits for the rewarded video alone, so the interstitial needs its own wait.
    ASSERT_TRUE(StepUntil([&] { return ads.PlacementOf(AdsManager::kInterstitial).loadedOnce; }, 5));
    // A value far from the full interval makes the rewind visible: without it about 20 s would
    // remain at the end.
    ads.countdown.remaining = 20;
    ads.ShowInterAd();
    // Checked before any step, since the failure is reported within the next frames and takes the
    // cover away.
    EXPECT_TRUE(ads.LoadingAdPanel->ActiveInHierarchy()) << "the cover goes up while the ad opens";
    StepFor(0.1);
    EXPECT_FALSE(Network().Showing());
    EXPECT_FALSE(ads.LoadingAdPanel->ActiveInHierarchy());
    EXPECT_TRUE(ads.canShowAppOpen);
    EXPECT_FALSE(ads.countdown.HeldBy("ad"));
    EXPECT_TRUE(ads.countdown.Running());
    EXPECT_NEAR(ads.countdown.remaining, ads.countdown.interval, 0.2) << "the interval starts again";
}

TEST_F(AdsManagerTest, AnInterstitialStopsTheGameOffersSkipAndRestartsTheCountdownWhenClosed) {
    AdsManager& ads = ReturningPlayerWithAds();
    ASSERT_TRUE(StepUntil([&] { return ads.PlacementOf(AdsManager::kInterstitial).loadedOnce; }, 5));
    ads.ShowInterAd();
    ASSERT_TRUE(UntilShowing(0.5));
    // Read once the ad is up, so that any later change is time that passed behind it.
    const double gameTime = engine().time.gameTime;
    EXPECT_FALSE(Press("LaptopBtn")) << "nothing behind the ad takes a press";
    EXPECT_FALSE(Shown("AdSkipButton"));
    // The quick ads allow a skip after 1 s. The button must be missing at first and be there after
    // 1.2 s, though the game's own time has not moved.
    StepFor(1.2);
    EXPECT_DOUBLE_EQ(engine().time.gameTime, gameTime) << "the game's time stands still";
    ASSERT_TRUE(Press("AdSkipButton"));
    StepFor(0.2);
    EXPECT_FALSE(Network().Showing());
    EXPECT_GT(engine().time.gameTime, gameTime);
    EXPECT_TRUE(ads.countdown.Running());
    // The countdown ran for up to 0.2 s after the skip, which the tolerance allows for.
    EXPECT_NEAR(ads.countdown.remaining, ads.countdown.interval, 0.3);
}

struct OfferCase {
    int offer;
    const char* event;  // null: none
    bool granted;       // in a returning player's store with nothing else under way
};

// The event is logged for a watched video even when the offer had nothing to give; the
// confirmation depends on the grant. The rows share one game, so each runs in the state the
// earlier ones left, and their order is part of the test.
TEST_F(AdsManagerTest, EachOfferLogsItsEventAndConfirmsOnlyWhatWasGranted) {
    const OfferCase cases[] = {
        {1, "GetSpeedUp_with_AD", false},  // no order is counting down
        {2, "GetCash_10_with_AD", true},   {3, "GetEnergy_10_with_AD", true},
        {4, "HalloweenDiscount_with_AD", true},
        {5, "GiftBox_with_AD", true},      // the gift stands in the store
        {6, "get_20_cash_dayend", false},  // the day-end report is not showing
        {7, "CashReward_with_AD", false},  // no cash reward was asked for
        {8, nullptr, false},
        {9, "DeliveryBoy_Hired_with_AD", true},  // the store's shelves stand empty
        {10, "SpinDouble_with_AD", false},  // the wheel has not been spun
        {11, "SpinSkip_with_AD", false},    // the wheel may spin already
    };
    AdsManager& ads = ReturningPlayerWithAds();
    for (const OfferCase& c : cases) {
        SCOPED_TRACE("offer " + std::to_string(c.offer));
        // Three things must be over before the next offer: the first load, the previous reward and
        // the loading of a new video. Asking earlier would show nothing and fail the row for the
        // wrong reason.
        ASSERT_TRUE(StepUntil([&] { return ads.PlacementOf(AdsManager::kRewarded).loadedOnce && !ads.isReWarded &&
                                           Network().IsReady(ads.RewardedAdUnitId); },
                              10));
        // A new capture for each row, so an event logged by an earlier offer cannot satisfy this
        // one.
        platform::LogCapture log;
        ads.ShowRewardedAd(c.offer);
        WatchToTheEnd();
        EXPECT_TRUE(log.Contains("[analytics] rewarded_completed"));
        // Offer 8 must be found too, though it has no event and grants nothing.
        const rewards::RewardedOffer* offer = rewards::RewardedOffers::Find(c.offer);
        ASSERT_NE(offer, nullptr);
        // A missing event is compared as empty text, because a string cannot be built from a null
        // pointer.
        EXPECT_EQ(std::string(offer->event ? offer->event : ""), std::string(c.event ? c.event : ""));
        if (c.event) {
            EXPECT_TRUE(log.Contains(std::string("[analytics] ") + c.event));
        }
        EXPECT_EQ(Shown("RewardAcknowledge"), c.granted);
        if (c.granted) {
            EXPECT_EQ(TextOf("RewardText"), offer->message);
        }
        // With the 0.2 s already stepped after closing, this passes the end of the 2 s.
        StepFor(2.1);
        EXPECT_FALSE(Shown("RewardAcknowledge")) << "the confirmation goes after 2 s";
    }
}

// The amount has to reach both the player's cash and the day's income, and the closed day's record
// must still balance with it.
TEST_F(AdsManagerTest, AWatchedCashOfferAddsExactlyItsAmountToTheCashAndTheDaysIncome) {
    AdsManager& ads = ReturningPlayerWithAds();
    const float cash = Prefs().GetFloat("cash"), income = Prefs().GetFloat("oneDayIncome", 0);
    ads.ShowRewardedAd(2);
    WatchToTheEnd();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), cash + 10);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("oneDayIncome", 0), income + 10) << "the day's figures count it";
    ASSERT_TRUE(day::DayLog::Instance);
    EXPECT_TRUE(day::DayLog::MoneyConserved(day::DayLog::Instance->EndDay()));
}

TEST_F(AdsManagerTest, ASecondRewardReportPaysNothingAtOnceOrLater) {
    AdsManager& ads = ReturningPlayerWithAds();
    const float cash = Prefs().GetFloat("cash");
    ads.ShowRewardedAd(2);
    ASSERT_TRUE(UntilShowing(1));
    // The video has ended and paid but is still on screen, so the repeated report arrives before
    // the ad is closed.
    StepFor(Network().Config().rewardedSeconds + 0.2);
    ads.OnAdReward(ads.RewardedAdUnitId);  // the same report again, at once
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), cash + 10);
    ASSERT_TRUE(Press("AdCloseButton"));
    StepFor(3);
    // By now the ad is closed and time has passed, so a guard lifted by either would let this
    // report pay another 10.
    ads.OnAdReward(ads.RewardedAdUnitId);  // and 3 s later
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), cash + 10);
}

// The offer to pay is fixed when the video opens. The later press does change option, to 3, yet
// the cash is paid and the energy stays as it was.
TEST_F(AdsManagerTest, AnOfferPressedDuringTheVideoDoesNotChangeWhatItPays) {
    AdsManager& ads = ReturningPlayerWithAds();
    const float cash = Prefs().GetFloat("cash");
    const int energy = Prefs().GetInt("energy");
    ads.ShowRewardedAd(2);
    ASSERT_TRUE(UntilShowing(1));
    ads.ShowRewardedAd(3);  // the energy offer, pressed while the cash video plays
    EXPECT_EQ(ads.option, 3);
    StepFor(Network().Config().rewardedSeconds + 0.2);
    ASSERT_TRUE(Press("AdCloseButton"));
    StepFor(0.2);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), cash + 10);
    EXPECT_EQ(Prefs().GetInt("energy"), energy);
}

// The 2 s video is closed after 1 s. The wait of 5 s that follows runs well past its natural end,
// to catch a reward that a timer left behind might still pay.
TEST_F(AdsManagerTest, AVideoClosedBeforeItsEndPaysNothing) {
    AdsManager& ads = ReturningPlayerWithAds();
    const float cash = Prefs().GetFloat("cash");
    ads.ShowRewardedAd(2);
    ASSERT_TRUE(UntilShowing(1));
    StepFor(Network().Config().rewardedSeconds / 2);
    ASSERT_TRUE(Press("AdCloseButton"));
    StepFor(Network().Config().rewardedSeconds + 3);
    EXPECT_FALSE(Network().Showing());
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), cash);
    EXPECT_FALSE(Shown("RewardAcknowledge"));
}

// A panel's hold carries the panel's name, so closing the settings removes that hold and leaves
// the counter's. The counter's hold is taken while the panel is open, to make the two overlap.
TEST_F(AdsManagerTest, AWindowHoldsTheCountdownAndClosingItKeepsTheCountersHold) {
    AdsManager& ads = ReturningPlayerWithAds();
    ASSERT_TRUE(ads.countdown.Running());
    ASSERT_TRUE(Press("SettingsBtn"));
    EXPECT_TRUE(ads.countdown.HeldBy("panel SettingsPanel"));
    ads.HoldCountdown("counter");
    ASSERT_TRUE(Press("CloseSettings"));
    Step();
    EXPECT_FALSE(ads.countdown.HeldBy("panel SettingsPanel"));
    EXPECT_FALSE(ads.countdown.Running()) << "the counter still holds it";
    ads.ReleaseCountdown("counter");
    EXPECT_TRUE(ads.countdown.Running());
}

// The show and the hide both come in the first frames, well before the network is started, so the
// load finishes with the hide as the latest wish. The later show proves that the banner was usable
// all along.
TEST_F(AdsManagerTest, ABannerHiddenBeforeItFirstLoadsDoesNotShowWhenItLoads) {
    OpenWithAds();
    SeedReturningPlayer(100);
    engine().LoadScene("level0");
    Step();
    Ads().ShowMRECsBanner();
    Ads().HideMRECsBanner();
    ASSERT_TRUE(StepUntil([&] { return Ads().MRECs_banner_loaded; }, 30));
    StepFor(0.5);
    EXPECT_FALSE(Ads().MrecShown());
    Ads().ShowMRECsBanner();
    EXPECT_TRUE(Ads().MrecShown());
}

// A network whose first start fails, as a vendor's SDK may throw.
class FlakyNetwork : public platform::LocalAdNetwork {
public:
    using LocalAdNetwork::LocalAdNetwork;
    // Lowered at each start: with 1, the first call is refused without calling done, and the
    // second finds 0 and goes through.
    int failures = 1;
    bool Initialise(std::function<void()> done) override {
        if (failures-- > 0) return false;
        return LocalAdNetwork::Initialise(std::move(done));
    }
};

TEST_F(AdsManagerTest, AStartOfTheNetworkThatFailsIsTriedAgain) {
    platform::LocalAdConfig config;
    config.loadSecondsMin = config.loadSecondsMax = 0.5;
    // Added by hand in place of the fixture's services, and before the scene loads, so the manager
    // finds this network when it starts.
    engine().AddSystem<FlakyNetwork>(engine(), config, 1);
    SeedReturningPlayer(100);
    platform::LogCapture log;
    engine().LoadScene("level0");
    Step();
    EXPECT_TRUE(StepUntil([&] { return Ads().PlacementOf(AdsManager::kRewarded).loadedOnce; }, 30));
    EXPECT_TRUE(log.Contains("[ADS] SDK initialization failed"));
}

struct RemoteFileCase {
    const char* text;  // null: no such file
    float interval;
    // Tells whether the file was taken, which is not the same as a changed interval: with
    // crossShow false the file is taken and the interval stays 90.
    bool applied;
};

TEST_F(AdsManagerTest, TheRemoteFileSetsTheIntervalOrLeavesTheDefaults) {
    const RemoteFileCase cases[] = {
        {R"({"crossShow": true, "AdTimer": 45})", 45, true},
        {R"({"crossShow": false, "AdTimer": 45})", 90, true},
        {R"({"crossShow": true, "AdTimer": 0.01})", 30, true},
        {R"({"crossShow": true, "AdTimer": [45]})", 90, false},
        {"{not json", 90, false},
        {nullptr, 90, false},
    };
    for (const RemoteFileCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        Close();
        const std::filesystem::path file = testFolder / "remote.json";
        // Removes what the previous row wrote, or the row without a file would read it.
        std::filesystem::remove(file);
        if (c.text) {
            ASSERT_TRUE(platform::Files::WriteAllText(file, c.text));
        }
        options.remoteConfig = file.string();
        OpenWithAds();
        // A manager on its own object is enough, because the file is applied at start-up and needs
        // no game scene.
        auto& ads = engine().CreateObject("AdsManager").AddComponent<AdsManager>();
        Step();
        EXPECT_FLOAT_EQ(ads.countdown.interval, c.interval);
        EXPECT_FLOAT_EQ(ads.countdown.remaining, c.interval);
        EXPECT_EQ(ads.remoteConfigReady, c.applied);
        engine().Destroy(&ads.gameObject());
        Step();
    }
}

TEST_F(AdsManagerTest, AReturningPlayersFirstInterstitialComesAfterTheFullInterval) {
    OpenWithAds();
    SeedReturningPlayer(100, 50, 1);
    engine().LoadScene("level0");
    Step();
    // Both the currency's and the game manager's start-up start the countdown.
    ASSERT_TRUE(StepUntil([&] { return Ads().countdown.started; }, 10));
    EXPECT_TRUE(Ads().countdown.HeldBy("panel LanguagePanel")) << "the language panel holds it";
    CloseLanguagePanel();
    // Time is measured from the release of the panel's hold. The pop-up is due 84 s later and the
    // ad 6 s after that, which the waits of 100 s and 10 s cover.
    const double started = engine().time.gameTime;
    ASSERT_TRUE(StepUntil([&] { return Shown("AdCountdownPopUp"); }, 100));
    EXPECT_EQ(TextOf("AdCountdownSeconds"), "6");
    ASSERT_TRUE(UntilShowing(10));
    EXPECT_NEAR(engine().time.gameTime - started, 90, 1.5);
}

}  // namespace
}  // namespace rewardstest

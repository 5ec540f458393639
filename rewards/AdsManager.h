#pragma once
// The ad manager: the one component that talks to the ad network (platform/AdNetwork.h) and the
// analytics service (platform/AnalyticsSink.h), kept across scenes. It starts the network once
// the device is online, keeps its five placements loaded (each with its retry rule), shows an ad
// only when the network has one ready, pays rewarded videos by the ticket their show took
// (rewards/RewardedOffers.h), runs the interstitial countdown (rewards/AdCountdown.h), reports
// impressions' revenue and carries every analytics event of the game. Its waits are routines on
// the main thread in real time, and every report of the network arrives on the main thread, so
// nothing it holds is shared with another thread.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/AnalyticsSink.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "rewards/AdCountdown.h"
#include "rewards/AdPlacement.h"
#include "rewards/RewardedOffers.h"

namespace rewards {

class AdsManager : public platform::Component, public platform::AdListener {
public:
    using EventParameters = platform::AnalyticsSink::Parameters;
    enum Placement { kInterstitial, kSplash, kRewarded, kAppOpen, kMRec, kPlacements };

    static platform::Ref<AdsManager> Instance;
    static constexpr const char* kAppOpenPlaceholder = "YOUR_APP_OPEN_AD_UNIT_ID";
    static constexpr size_t kMaxBufferedEvents = 512;
    static constexpr double kRewardShownSeconds = 2;
    static constexpr double kRevenueDedupSeconds = 1;

    // The units on the network (configuration values); an empty or placeholder unit is not set.
    std::string InterstitialAdUnitId = "local-interstitial";
    std::string splashInterstitialAdUnitId = "local-splash-interstitial";
    std::string RewardedAdUnitId = "local-rewarded";
    std::string AppOpenAdUnitId = kAppOpenPlaceholder;
    std::string mrecAdUnitId = "local-mrec";

    int option = 0;  // the rewarded offer pressed last (1 to 11)
    int interstitialsRequested = 0;
    bool iConnected = false;
    bool canShowAppOpen = true;
    bool isReWarded = false;  // the reward confirmation is on screen
    bool MRECs_banner_loaded = false;
    bool isTimerRunning = false;  // the countdown counts (read only: it follows its holds)
    AdCountdown countdown;
    // Remote values as applied.
    bool rc_internetCheck = false, rc_splashAd = true, rc_crossShow = false, remoteConfigReady = false;

    // Scene objects, each optional.
    platform::Ref<platform::GameObject> LoadingAdPanel, rewardAcknoledge, adObject;
    platform::Ref<platform::Text> rewardText, adTimerText, adStatusText;

    void ShowInterAd();
    void ShowInterAdSplash();
    // The offer (1 to 11) and what it is about; the reward pays exactly this, once.
    void ShowRewardedAd(int offer, std::string subject = {});
    void ShowMRECsBanner();
    void HideMRECsBanner();
    void ReloadAllAds();

    // The countdown starts once the tutorial is finished ("StartGame" is 1); again changes nothing.
    void StartAdTimer();
    void StopAdTimer();
    void HoldCountdown(std::string holder, bool rewind = false);
    void ReleaseCountdown(std::string_view holder, bool rewind = false);
    void RewindCountdown() { countdown.Rewind(); }

    // True when the analytics service took the event, or it waits for the service to start.
    bool LogEvent(std::string_view eventName);
    bool LogEvent(std::string_view eventName, const EventParameters& parameters);
    // The event goes to the scene's ad manager; without one it is dropped.
    static void LogEventIfRunning(std::string_view eventName);

    const AdPlacement& PlacementOf(Placement p) const { return placements_[p]; }
    bool AnalyticsReady() const { return analyticsReady_; }
    bool MrecShown() const { return mrecShown_; }
    // What the world dump's "ads" section shows.
    nlohmann::ordered_json State() const;

    // Reports of the network.
    void OnAdLoaded(const std::string& unit) override;
    void OnAdLoadFailed(const std::string& unit, const std::string& message, int code) override;
    void OnAdDisplayed(const std::string& unit) override;
    void OnAdDisplayFailed(const std::string& unit, const std::string& message) override;
    void OnAdHidden(const std::string& unit) override;
    void OnAdReward(const std::string& unit) override;
    void OnAdRevenue(const platform::AdImpression& impression) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct BufferedEvent {
        std::string name;
        EventParameters parameters;
    };

    platform::AdNetwork* Network() const;
    platform::AnalyticsSink* Sink() const;
    AdPlacement* Find(const std::string& unit);
    platform::Routine StartUp();
    platform::Routine StartNetwork();
    platform::Routine SetUpFormats();
    platform::Routine LoadLater(Placement p, double seconds);
    platform::Routine HideRewardLater();
    void StartAnalytics();
    void ApplyRemoteConfig();
    void Load(Placement p);
    bool Ready(Placement p) const;
    // Puts the placement's ad on screen when ready; false (after a load request) when not.
    bool ShowFullScreen(Placement p, const char* event);
    void ShowFailed(AdPlacement& p);
    void ShowCover(bool on);
    void OnRewardedVideoComplete();
    void ShowAppOpen();
    void RefreshStatus();
    void CountDown();

    std::array<AdPlacement, kPlacements> placements_;
    bool networkStarted_ = false;
    bool formatsReady_ = false;
    bool mrecShown_ = false;
    bool showMrecWhenLoaded_ = false;
    int interstitialsClosed_ = 0;
    std::optional<RewardTicket> ticket_;
    std::array<double, 4> revenueReportedAt_{-1e9, -1e9, -1e9, -1e9};  // by format
    bool analyticsReady_ = false, analyticsFailed_ = false;
    std::vector<BufferedEvent> buffered_;
    std::vector<std::string> longNamesWarned_;
};

}  // namespace rewards

/*
 * Runs the ads from start-up to reward. Awake keeps one instance across scenes and fills the
 * placement table; Start makes it the network's listener and begins the routine that initialises
 * the network and loads the formats. Full-screen ads go through ShowFullScreen, which blocks
 * app-open ads, raises the cover and holds the countdown as "ad"; OnAdHidden or ShowFailed undoes
 * all three. A reward is paid only against ticket_, which the first report spends. Update drives
 * the interstitial countdown, which other named holders can pause too.
 */
#include "rewards/AdsManager.h"

#include <cmath>

#include "core/PublishedPart.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"

namespace rewards {

using platform::AdFormat;
using platform::Log;
using platform::Routine;
using platform::UiFactory;
using platform::WaitRealSeconds;

platform::Ref<AdsManager> AdsManager::Instance;

namespace {

constexpr double kStartDelay = 4, kNetworkDelay = 5, kOfflineRecheck = 2, kStartRetry = 2;

}  // namespace

void AdsManager::Awake() {
    // A second manager destroys its own object and leaves the first, with its placements and
    // countdown, in charge.
    if (Instance && Instance.Get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
    // A unit still equal to the placeholder becomes empty, so Set() is false and both Load and
    // ShowAppOpen pass over it.
    const std::string appOpen = AppOpenAdUnitId == kAppOpenPlaceholder ? "" : AppOpenAdUnitId;
    // The order of the rows must match the Placement values, which index this array;
    // OnAdLoadFailed and ShowFailed also turn a row's position back into a Placement.
    placements_ = {{
        {"Interstitial", InterstitialAdUnitId, AdFormat::Interstitial, RetryRule::OnceAfterRun},
        {"Splash Interstitial", splashInterstitialAdUnitId, AdFormat::Interstitial, RetryRule::OnceAfterRun},
        {"Rewarded", RewardedAdUnitId, AdFormat::Rewarded, RetryRule::OnceAfterRun},
        {"AppOpen", appOpen, AdFormat::AppOpen, RetryRule::Always},
        {"MRec", mrecAdUnitId, AdFormat::MRec, RetryRule::Doubling},
    }};
}

void AdsManager::Start() {
    // Only the surviving instance may become the listener; a duplicate on its way out would
    // otherwise take over the network's callbacks.
    if (Instance.Get() != this) return;
    if (auto* network = Network()) network->SetListener(this);
    StartRoutine(StartUp());
}

void AdsManager::OnDestroy() {
    // A duplicate's end must not detach the listener or clear the Instance that belong to the
    // first manager.
    if (Instance.Get() != this) return;
    if (auto* network = Network()) network->SetListener(nullptr);
    if (auto* sink = Sink()) sink->Flush();
    Instance.Reset();
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        // A mobile system may end a paused app without another call, so pending events are flushed
        // now.
        if (auto* sink = Sink()) sink->Flush();
        return;
    }
    // The flag is false from ShowFullScreen until that ad is hidden or fails, so coming back from
    // a full-screen ad does not open another on top of it.
    if (canShowAppOpen) ShowAppOpen();
}

void AdsManager::OnApplicationQuit() {
    if (auto* sink = Sink()) sink->Flush();
}

platform::AdNetwork* AdsManager::Network() const { return engine().GetSystem<platform::AdNetwork>(); }
platform::AnalyticsSink* AdsManager::Sink() const { return engine().GetSystem<platform::AnalyticsSink>(); }

// Maps a unit from a network callback to its placement. Unset rows are skipped, so an empty unit
// matches nothing, and callers ignore a null result.
AdPlacement* AdsManager::Find(const std::string& unit) {
    for (AdPlacement& p : placements_)
        if (p.Set() && p.unit == unit) return &p;
    return nullptr;
}

// --- start-up ---

Routine AdsManager::StartUp() {
    StartAnalytics();
    co_await WaitRealSeconds(kStartDelay);
    if (adStatusText) adStatusText->text = "Initializing ads...";
    co_await StartNetwork();
}

Routine AdsManager::StartNetwork() {
    if (networkStarted_) {
        Log::Info("[ADS] SDK initialization already started, skipping...");
        co_return;
    }
    if (!Network()) {
        Log::Info("[ADS] No ad network in this run; no ad is shown");
        co_return;
    }
    co_await WaitRealSeconds(kNetworkDelay);
    for (;;) {
        // Waits for as long as the device is offline, checking every 2 s, so a run begun without a
        // connection still gets its ads later.
        while (!Network()->Reachable()) {
            Log::Warning("[ADS] No internet connection; checking again in {} s", kOfflineRecheck);
            co_await WaitRealSeconds(kOfflineRecheck);
        }
        networkStarted_ = true;
        platform::AdNetwork& network = *Network();
        if (network.IsInitialised()) {
            StartRoutine(SetUpFormats());
            co_return;
        }
        // Set before Initialise because SetUpFormats, Load and Ready all refuse to work without
        // it.
        iConnected = true;
        // The callback may come after the manager is gone, so it holds a Ref and tests it instead
        // of capturing this.
        platform::Ref<AdsManager> self(this);
        const bool started = network.Initialise([self] {
            if (AdsManager* ads = self.Get()) ads->StartRoutine(ads->SetUpFormats());
        });
        if (started) co_return;
        // A start that failed is tried again, rather than leaving ads off for the whole run.
        Log::Error("[ADS] SDK initialization failed; trying again in {} s", kStartRetry);
        networkStarted_ = false;
        co_await WaitRealSeconds(kStartRetry);
    }
}

Routine AdsManager::SetUpFormats() {
    for (;;) {
        // Polls until the network reports itself initialised: a short wait first, then about 2.1 s
        // between checks.
        co_await WaitRealSeconds(0.1);
        platform::AdNetwork* network = Network();
        if (network && network->IsInitialised() && iConnected) break;
        Log::Info("[ADS] SDK not ready for ad initialization, will retry...");
        co_await WaitRealSeconds(2);
    }
    co_await WaitRealSeconds(1);
    // The interstitials and the rewarded video are requested first, the app-open ad and the banner
    // a second later, so the requests do not all go out at once.
    Load(kSplash);
    Load(kInterstitial);
    Load(kRewarded);
    co_await WaitRealSeconds(1);
    if (!placements_[kAppOpen].Set()) Log::Error("[ADS] The app-open ad unit is not set; app-open ads are off");
    Load(kAppOpen);
    Load(kMRec);
    formatsReady_ = true;
    Log::Info("[ADS] Ad initialization completed");
    RefreshStatus();
}

// --- loading ---

void AdsManager::Load(Placement which) {
    AdPlacement& p = placements_[which];
    platform::AdNetwork* network = Network();
    if (!p.Set() || !network) return;
    if (!network->IsInitialised() || !iConnected) {
        Log::Warning("[ADS] {} not initialized: iConnected={}, IsInitialized={}", p.name, iConnected,
                     network->IsInitialised());
        return;
    }
    if (p.loading) return;
    // The app-open flag covers the whole wait for the answer; the others only the request.
    p.loading = p.format == AdFormat::AppOpen;
    Log::Info("[ADS] Loading {} ad: {}", p.name, p.unit);
    network->Load(p.unit, p.format);
}

Routine AdsManager::LoadLater(Placement p, double seconds) {
    co_await WaitRealSeconds(seconds);
    Load(p);
}

void AdsManager::ReloadAllAds() {
    platform::AdNetwork* network = Network();
    if (!network || !network->IsInitialised() || !iConnected) return;
    Log::Info("[ADS] Reloading all ads after ad closed...");
    for (int p = 0; p < kPlacements; ++p) Load(static_cast<Placement>(p));
    RefreshStatus();
}

// True only when the network is connected and present, the unit is set and the network has an ad
// for it; the show methods and the countdown all rely on this test.
bool AdsManager::Ready(Placement p) const {
    const platform::AdNetwork* network = Network();
    return iConnected && network && placements_[p].Set() && network->IsReady(placements_[p].unit);
}

void AdsManager::OnAdLoaded(const std::string& unit) {
    AdPlacement* p = Find(unit);
    if (!p) return;
    p->Loaded();
    // A load on either interstitial unit clears the failure runs of both, so the next failure of
    // each counts as a first one and is retried after 5 s.
    if (p->format == AdFormat::Interstitial) {
        placements_[kInterstitial].retryAttempt = placements_[kSplash].retryAttempt = 0;
        ShowCover(false);
    }
    if (p->format == AdFormat::MRec) {
        MRECs_banner_loaded = true;
        // The loaded flag must be set before this call, since ShowMRECsBanner tests it. The
        // exchange spends the waiting request, so it leads to one show.
        if (std::exchange(showMrecWhenLoaded_, false)) ShowMRECsBanner();
    }
    RefreshStatus();
}

void AdsManager::OnAdLoadFailed(const std::string& unit, const std::string& message, int code) {
    AdPlacement* p = Find(unit);
    if (!p) return;
    Log::Info("[ADS] {} ad load failed: {} ({})", p->name, message, code);
    // The waiting show is dropped with the failed load, so a later retry that succeeds does not
    // bring the banner up by itself.
    if (p->format == AdFormat::MRec) showMrecWhenLoaded_ = false;
    // The distance from the start of the array is the Placement. An interstitial's first failure
    // gives 5 s and a LoadLater; its second gives nullopt, and the next load comes from a show
    // attempt or ReloadAllAds.
    if (auto delay = p->Failed()) StartRoutine(LoadLater(static_cast<Placement>(p - placements_.data()), *delay));
    RefreshStatus();
}

// --- showing ---

void AdsManager::ShowCover(bool on) { UiFactory::Show(LoadingAdPanel, on); }

bool AdsManager::ShowFullScreen(Placement which, const char* event) {
    AdPlacement& p = placements_[which];
    // A show without an ad turns into a load for next time, and false tells the caller that
    // nothing is on screen.
    if (!Ready(which)) {
        Log::Info("[ADS] {} ad not ready, loading...", p.name);
        Load(which);
        return false;
    }
    // Guard, cover and hold are set before Show, so a callback that reports the end of the ad
    // finds them in place to undo.
    canShowAppOpen = false;
    ShowCover(true);
    HoldCountdown("ad");
    if (!Network()->Show(p.unit)) {
        ShowFailed(p);
        return false;
    }
    LogEvent(event);
    return true;
}

void AdsManager::ShowFailed(AdPlacement& p) {
    // Nothing is on screen: the cover goes, the app-open guard is let go, and the countdown
    // starts its interval again rather than waiting for a close that never comes.
    Log::Warning("[ADS] Error showing {} ad", p.name);
    ShowCover(false);
    canShowAppOpen = true;
    ReleaseCountdown("ad", true);
    if (p.format == AdFormat::Rewarded) ticket_.reset();
    // The failed ad is requested again at once, so a later show has one to use.
    Load(static_cast<Placement>(&p - placements_.data()));
}

void AdsManager::ShowInterAd() {
    ++interstitialsRequested;
    ShowFullScreen(kInterstitial, "interstitial_shown");
}

void AdsManager::ShowInterAdSplash() { ShowFullScreen(kSplash, "splash_interstitial_shown"); }

void AdsManager::ShowRewardedAd(int offer, std::string subject) {
    option = offer;
    if (ticket_) return;  // a video is already on screen for another offer
    // The ticket must exist before the video starts, because OnRewardedVideoComplete pays nothing
    // without one. If the show fails it is removed, or it would block every later offer.
    ticket_ = RewardTicket{offer, std::move(subject)};
    if (!ShowFullScreen(kRewarded, "rewarded_shown")) ticket_.reset();
}

void AdsManager::ShowAppOpen() {
    platform::AdNetwork* network = Network();
    if (!network || !network->IsInitialised() || !iConnected) {
        Log::Info("[ADS] AppOpen not shown: SDK not initialized");
        return;
    }
    if (!placements_[kAppOpen].Set()) return;
    // An app-open ad that is not ready is only loaded, not shown late; the next call can show it.
    if (!Ready(kAppOpen)) {
        Load(kAppOpen);
        return;
    }
    // The banner is hidden only once the app-open ad is known to be ready, so a mere load leaves
    // it up.
    HideMRECsBanner();
    ShowFullScreen(kAppOpen, "appopen_shown");
}

void AdsManager::ShowMRECsBanner() {
    Log::Info("[ADS] MREC banner requested");
    // With no banner to show, the request is remembered and OnAdLoaded carries it out when the
    // load arrives.
    if (!MRECs_banner_loaded || !Ready(kMRec)) {
        showMrecWhenLoaded_ = true;
        Load(kMRec);
        return;
    }
    if (Network()->Show(placements_[kMRec].unit)) {
        mrecShown_ = true;
        LogEvent("mrec_shown");
    }
}

void AdsManager::HideMRECsBanner() {
    // A hide before the banner's first load also drops the show it was waiting for.
    showMrecWhenLoaded_ = false;
    if (!MRECs_banner_loaded) return;
    if (auto* network = Network()) network->HideBanner(placements_[kMRec].unit);
    mrecShown_ = false;
}

void AdsManager::OnAdDisplayed(const std::string& unit) {
    if (AdPlacement* p = Find(unit); p && p->format == AdFormat::AppOpen) canShowAppOpen = false;
}

void AdsManager::OnAdDisplayFailed(const std::string& unit, const std::string& message) {
    AdPlacement* p = Find(unit);
    if (!p) return;
    Log::Warning("[ADS] {} ad could not be displayed: {}", p->name, message);
    ShowFailed(*p);
}

void AdsManager::OnAdHidden(const std::string& unit) {
    AdPlacement* p = Find(unit);
    if (!p) return;
    ShowCover(false);
    canShowAppOpen = true;
    // A video closed before its end pays nothing: its ticket goes with it.
    if (p->format == AdFormat::Rewarded) ticket_.reset();
    const bool interstitial = p->format == AdFormat::Interstitial;
    // An interstitial starts the interval again; a rewarded or app-open ad only lets go, so a
    // countdown held at 40 s goes on from 40.
    ReleaseCountdown("ad", interstitial);
    // Splash and ordinary interstitials share this count: the first close makes it 1, the second
    // makes it 2, hides the banner and sets it back to 0.
    if (interstitial && ++interstitialsClosed_ >= 2) {
        interstitialsClosed_ = 0;
        HideMRECsBanner();
    }
    // Every closed ad leads to a new request for each set placement, so the used one is replaced.
    ReloadAllAds();
}

// --- rewarded videos ---

void AdsManager::OnAdReward(const std::string& unit) {
    if (AdPlacement* p = Find(unit); p && p->format == AdFormat::Rewarded) OnRewardedVideoComplete();
}

void AdsManager::OnRewardedVideoComplete() {
    ShowCover(false);
    if (!ticket_) {
        Log::Info("[ADS] A second reward report pays nothing");
        return;
    }
    // The ticket is taken out before anything is granted, so a repeated report finds none and
    // cannot pay twice.
    const RewardTicket ticket = *std::exchange(ticket_, std::nullopt);
    LogEvent("rewarded_completed");
    const RewardedOffer* offer = RewardedOffers::Find(ticket.offer);
    if (!offer) return;
    // Logged before Grant, so the offer's event is counted even when the reward cannot be given.
    if (offer->event) LogEvent(offer->event);
    if (!RewardedOffers::Grant(ticket)) {
        Log::Warning("[ADS] The reward of offer {} could not be given", ticket.offer);
        return;
    }
    Log::Info("[ADS] Reward given: {}", offer->message);
    if (rewardText) rewardText->text = offer->message;
    UiFactory::Show(rewardAcknoledge, true);
    isReWarded = true;
    StartRoutine(HideRewardLater());
}

Routine AdsManager::HideRewardLater() {
    co_await WaitRealSeconds(kRewardShownSeconds);
    UiFactory::Show(rewardAcknoledge, false);
    isReWarded = false;
}

// --- the interstitial countdown ---

void AdsManager::StartAdTimer() {
    // Without a stored StartGame of 1 the countdown does not start; an absent value reads as 0.
    if (platform::Prefs::Current().GetInt("StartGame", 0) != 1) return;
    if (!countdown.started) Log::Info("[AdTimer] countdown started ({} s)", countdown.interval);
    countdown.Start();
}

void AdsManager::StopAdTimer() {
    // Only the started flag is cleared. The remaining time and the holds stay, so a later
    // StartAdTimer goes on from the same second.
    countdown.started = false;
    Log::Info("[AdTimer] countdown stopped");
}

void AdsManager::HoldCountdown(std::string holder, bool rewind) {
    // Holds are kept by name: holding twice under one name still needs a single release, while
    // different names must each be released.
    countdown.Hold(std::move(holder));
    if (rewind) countdown.Rewind();
}

void AdsManager::ReleaseCountdown(std::string_view holder, bool rewind) {
    countdown.Release(holder);
    if (rewind) countdown.Rewind();
}

void AdsManager::Update() {
    if (Instance.Get() == this) CountDown();
}

void AdsManager::CountDown() {
    // Kept for the log below, because on NotReady Advance has already set remaining back to the
    // interval.
    const float was = countdown.remaining;
    const auto step = countdown.Advance(platform::Time::DeltaTime(), Ready(kInterstitial));
    isTimerRunning = countdown.Running();
    switch (step) {
        case AdCountdown::Step::PopUp:
            if (adTimerText) adTimerText->text = std::to_string(countdown.PopUpNumber());
            UiFactory::Show(adObject, true);
            // Returning here skips the hide at the end; every other step, including a countdown
            // paused by a hold, takes the pop-up down.
            return;
        case AdCountdown::Step::NotReady:
            Log::Warning("[AdTimer] Ad not ready, resetting timer. Was at {:.1f}s, resetting to {}s", was,
                         countdown.interval);
            break;
        case AdCountdown::Step::Show:
            if (adTimerText) adTimerText->text = "0";
            Log::Info("[AdTimer] Time is up: showing the interstitial");
            // After a successful show remaining stays at or below 0, but the "ad" hold stops the
            // countdown until OnAdHidden rewinds it. With no ad shown, the rewind here keeps the
            // next frame from trying again.
            if (!ShowFullScreen(kInterstitial, "interstitial_shown")) countdown.Rewind();
            break;
        default:
            break;
    }
    UiFactory::Show(adObject, false);
}

void AdsManager::RefreshStatus() {
    // Until the network is initialised the text is left alone, so "Initializing ads..." stays up.
    if (!adStatusText || !iConnected || !Network() || !Network()->IsInitialised()) return;
    std::string loaded, missing;
    for (int p = 0; p < kPlacements; ++p) {
        const AdPlacement& placement = placements_[p];
        if (!placement.Set()) continue;
        // The banner is judged by its own loaded flag, the other placements by Ready.
        const bool ready = p == kMRec ? MRECs_banner_loaded : Ready(static_cast<Placement>(p));
        std::string& list = ready ? loaded : missing;
        list += (list.empty() ? "" : ", ") + placement.name;
    }
    // Both lists are empty only when no placement is set, which leaves the last branch's "Loading
    // ads...".
    if (loaded.empty() && !missing.empty())
        adStatusText->text = "✗ No Ads Loaded\n" + missing;
    else if (!loaded.empty() && missing.empty())
        adStatusText->text = "✓ All Ads Loaded!";
    else if (!loaded.empty())
        adStatusText->text = "✓ Loaded: " + loaded + "\n✗ Not Loaded: " + missing;
    else
        adStatusText->text = "Loading ads...";
}

}  // namespace rewards

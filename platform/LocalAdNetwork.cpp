/*
 * Simulates an ad network with timers and random draws, moving each ad unit between empty,
 * loading, ready and showing. Load sets a due time, Update answers it once that time has passed,
 * and Show uses up a ready full-screen ad by opening a screen that stops game time until it
 * closes. Results reach the listener as jobs posted to the engine's main thread. Update has to run
 * regularly, because initialisation, load answers, rewards and the release of closed screens all
 * happen there.
 */
#include "platform/LocalAdNetwork.h"

#include "platform/AdScreen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {

// These names are also the keys of "revenue" in the config file, so renaming one changes what
// Parse accepts.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::MRec: return "MRec";
    }
    return "Unknown";
}

LocalAdNetwork::LocalAdNetwork(Engine& engine, LocalAdConfig config, std::uint64_t seed)
    : engine_(engine), config_(std::move(config)), random_(seed, 0xAD5), startedAt_(engine.time.realTime) {}

LocalAdNetwork::~LocalAdNetwork() = default;

double LocalAdNetwork::Now() const { return engine_.time.realTime - startedAt_; }

bool LocalAdNetwork::Reachable() const { return !config_.OfflineAt(Now()); }

void LocalAdNetwork::Post(std::function<void(AdListener&)> report) {
    // A listener that went away meanwhile misses the report, as it would with a vendor's SDK.
    engine_.mainThread.Post([this, report = std::move(report)] {
        if (listener_) report(*listener_);
    });
}

bool LocalAdNetwork::Initialise(std::function<void()> done) {
    if (initialised_) {
        engine_.mainThread.Post(std::move(done));
        return true;
    }
    // Offline, the callback is not kept, so the caller has to ask again later.
    if (!Reachable()) return false;
    initialised_done_ = std::move(done);
    initialiseDue_ = Now() + config_.initialiseSeconds;
    return true;
}

void LocalAdNetwork::Load(const std::string& unit, AdFormat format) {
    Unit& u = units_[unit];
    u.format = format;
    if (u.state == UnitState::Loading || u.state == UnitState::Showing) return;
    // An ad that is still good is reported again without a new load; an expired one falls through
    // and loads afresh.
    if (u.state == UnitState::Ready && !Expired(u)) {
        Post([unit](AdListener& l) { l.OnAdLoaded(unit); });
        return;
    }
    u.state = UnitState::Loading;
    // With the default 1 to 3 seconds, a load asked for at second 10 is answered between seconds
    // 11 and 13, on the first Update after its due time.
    u.due = Now() + random_.Between(config_.loadSecondsMin, config_.loadSecondsMax);
}

void LocalAdNetwork::Answer(const std::string& unit, Unit& u) {
    // The draws are made in one order whatever the outcome, so the stream stays in step.
    const bool failed = random_.Chance(config_.loadFailureRate);
    const bool filled = random_.Chance(config_.fillRate);
    // Connection and initialisation count at the time of the answer, not of the request. With
    // offline [0, 20], a load asked for at 18 and due at 21 can still fill.
    if (!initialised_ || !Reachable() || failed) {
        u.state = UnitState::Empty;
        Post([unit](AdListener& l) { l.OnAdLoadFailed(unit, "network error", kNetworkError); });
    } else if (!filled) {
        u.state = UnitState::Empty;
        Post([unit](AdListener& l) { l.OnAdLoadFailed(unit, "no fill", kNoFill); });
    } else {
        u.state = UnitState::Ready;
        u.loadedAt = Now();
        Post([unit](AdListener& l) { l.OnAdLoaded(unit); });
    }
}

// With expirySeconds 3600, an ad loaded at second 100 stops being ready at second 3700.
bool LocalAdNetwork::Expired(const Unit& u) const { return Now() - u.loadedAt >= config_.expirySeconds; }

bool LocalAdNetwork::IsReady(const std::string& unit) const {
    auto it = units_.find(unit);
    return it != units_.end() && it->second.state == UnitState::Ready && !Expired(it->second);
}

// False means that no ad was ready and no report follows. True means that a report is on its way,
// which may be a display failure.
bool LocalAdNetwork::Show(const std::string& unit) {
    if (!IsReady(unit)) return false;
    Unit& u = units_[unit];
    AdImpression impression{unit, AdFormatName(u.format), config_.network, AdFormatName(u.format),
                            config_.revenue[static_cast<int>(u.format)]};
    // A banner opens no screen and leaves game time alone. Its unit stays Ready, so each further
    // Show before it expires reports revenue again.
    if (u.format == AdFormat::MRec) {
        u.bannerShown = true;
        Post([impression](AdListener& l) { l.OnAdRevenue(impression); });
        return true;
    }
    // One screen at a time also keeps savedTimeScale_ right: a second ad opened over the first
    // would save the 0 set below, and the game would stay stopped.
    if (screen_ || random_.Chance(config_.displayFailureRate)) {
        u.state = UnitState::Empty;  // a failed display uses the ad up
        Post([unit](AdListener& l) { l.OnAdDisplayFailed(unit, "the ad could not be displayed"); });
        return true;
    }
    u.state = UnitState::Showing;
    showing_ = unit;
    const bool rewarded = u.format == AdFormat::Rewarded;
    screen_ = std::make_unique<AdScreen>(engine_, u.format, rewarded ? config_.rewardedSeconds : config_.skipAfterSeconds,
                                         [this, unit](bool played) { ScreenClosed(unit, played); });
    // The game stands still behind the ad; the wall clock and real time run on.
    savedTimeScale_ = engine_.time.timeScale;
    engine_.time.timeScale = 0;
    Post([unit](AdListener& l) { l.OnAdDisplayed(unit); });
    Post([impression](AdListener& l) { l.OnAdRevenue(impression); });
    return true;
}

// Runs from the screen's own callback, so the screen is moved to closing_ instead of being
// destroyed under the running call. screen_ is null at once, and another ad can be shown. The
// reward is not decided here; it comes from Tick in Update.
void LocalAdNetwork::ScreenClosed(const std::string& unit, bool /*played*/) {
    engine_.time.timeScale = savedTimeScale_;
    units_[unit].state = UnitState::Empty;
    showing_.clear();
    closing_ = std::move(screen_);
    Post([unit](AdListener& l) { l.OnAdHidden(unit); });
}

void LocalAdNetwork::HideBanner(const std::string& unit) {
    auto it = units_.find(unit);
    if (it != units_.end()) it->second.bannerShown = false;
}

bool LocalAdNetwork::Showing() const { return screen_ != nullptr; }

void LocalAdNetwork::Update(float /*dt*/) {
    closing_.reset();
    const double now = Now();
    if (initialiseDue_ >= 0 && now >= initialiseDue_) {
        // Back to -1, meaning nothing is due, so this block runs once per Initialise. It comes
        // before the load answers, so a load due in the same frame already finds the network
        // initialised.
        initialiseDue_ = -1;
        initialised_ = true;
        if (initialised_done_) engine_.mainThread.Post(std::move(initialised_done_));
        // A moved-from std::function may still hold something, so it is emptied explicitly.
        initialised_done_ = nullptr;
    }
    for (auto& [unit, u] : units_)
        if (u.state == UnitState::Loading && now >= u.due) Answer(unit, u);
    // The unit's name is copied into the report because ScreenClosed clears showing_, possibly
    // before the report runs.
    if (screen_ && screen_->Tick(now)) Post([unit = showing_](AdListener& l) { l.OnAdReward(unit); });
}

nlohmann::ordered_json LocalAdNetwork::State() const {
    // The order must match UnitState, whose values index this table.
    static constexpr const char* kStates[] = {"empty", "loading", "ready", "showing"};
    nlohmann::ordered_json units = nlohmann::ordered_json::object();
    for (const auto& [unit, u] : units_)
        units[unit] = (u.state == UnitState::Ready && Expired(u)) ? "expired" : kStates[static_cast<int>(u.state)];
    return {{"network", config_.network},
            {"reachable", Reachable()},
            {"initialised", initialised_},
            {"units", units},
            {"showing", showing_}};
}

}  // namespace platform

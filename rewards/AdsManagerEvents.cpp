// The ad manager's analytics: the service's start with the remote configuration, the game's
// events, the revenue of impressions, and the "ads" section of the world dump.
#include <algorithm>
#include <cmath>

#include "core/PublishedPart.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RemoteConfigSource.h"
#include "platform/Time.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "rewards/DirovaManager.h"
#include "rewards/RemoteValues.h"

namespace rewards {

using platform::Log;

namespace {

// Keeps two decimals for the dump, so 59.987 becomes 5998.7, then 5999, then 59.99; the
// countdown's own values stay unrounded.
double Rounded(double v) { return std::round(v * 100) / 100; }

// Without an ad manager the section is a JSON null, so the dump can still be made.
nlohmann::ordered_json AdsSection(platform::Engine&) {
    const AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) return nullptr;
    return ads->State();
}

// The initializer does the work: it registers the section before the game runs. Nothing reads the
// constant itself, hence maybe_unused.
[[maybe_unused]] const bool kAdsReported = platform::WorldState::Add("ads", AdsSection);

}  // namespace

// Ends the wait of the buffered events in one of two ways. Without a usable service they are
// dropped and LogEvent returns false from then on; otherwise they are sent in the order they came,
// ahead of "analytics_started".
void AdsManager::StartAnalytics() {
    platform::AnalyticsSink* sink = Sink();
    if (!sink || !sink->Available()) {
        if (sink)
            Log::Error("[ADS] Analytics is not available; no event is sent in this run");
        else
            Log::Info("[ADS] No analytics service in this run; events are only logged");
        analyticsFailed_ = true;
        buffered_.clear();
        return;
    }
    analyticsReady_ = true;
    // These go straight to the sink because LogEvent already wrote their log lines when it
    // buffered them.
    for (const BufferedEvent& e : buffered_) sink->Record(e.name, e.parameters);
    buffered_.clear();
    ApplyRemoteConfig();
    LogEvent("analytics_started");
}

// With no source or a failed fetch it returns before changing anything, so the defaults stay and
// remoteConfigReady is not set.
void AdsManager::ApplyRemoteConfig() {
    auto* source = engine().GetSystem<platform::RemoteConfigSource>();
    if (!source) return;
    std::string error;
    const auto fetched = source->Fetch(&error);
    if (!fetched) {
        Log::Warning("[ADS] Remote configuration could not be fetched ({}); the defaults stay", error);
        return;
    }
    const RemoteValues values = RemoteValues::Read(*fetched, countdown.interval);
    rc_crossShow = values.crossShow;
    rc_splashAd = values.splashAd;
    rc_internetCheck = values.internetCheck;
    // Only a different interval restarts the countdown. With an interval of 60 and 20 left, a
    // remote 90 sets both to 90, while a remote 60 leaves the 20 running.
    if (values.adTimer != countdown.interval) {
        countdown.interval = countdown.remaining = values.adTimer;
        Log::Info("[AdTimer] interval set remotely to {} s", values.adTimer);
    }
    DirovaManager::SetRevenueThreshold(values.revenueThreshold);
    DirovaManager::SetAdCountThreshold(values.adCountThreshold);
    remoteConfigReady = true;
}

bool AdsManager::LogEvent(std::string_view eventName) { return LogEvent(eventName, {}); }

// The log line is written in every case, even for an event that is then refused. After that the
// event is recorded, refused or buffered, depending on how far StartAnalytics got.
bool AdsManager::LogEvent(std::string_view eventName, const EventParameters& parameters) {
    // Each long name is warned about once, however often the event comes; the name is not
    // shortened here.
    if (eventName.size() > platform::AnalyticsSink::kMaxNameLength &&
        std::find(longNamesWarned_.begin(), longNamesWarned_.end(), eventName) == longNamesWarned_.end()) {
        longNamesWarned_.emplace_back(eventName);
        Log::Warning("[ADS] Event name longer than {} characters (recorded as it is): {}",
                     platform::AnalyticsSink::kMaxNameLength, eventName);
    }
    std::string line(eventName);
    // Strings are taken as they are because dump() would put quotes round them: a count of 3 and a
    // kind of desk give " count=3 kind=desk".
    for (const auto& [key, value] : parameters) line += " " + key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
    Log::Info("[analytics] {}", line);
    if (analyticsReady_) {
        platform::AnalyticsSink* sink = Sink();
        return sink && sink->Record(eventName, parameters);
    }
    // After a failed start nothing would ever empty the buffer, so the event is refused instead of
    // kept.
    if (analyticsFailed_) return false;
    // Before the service has started the events wait for it, up to a bound.
    if (buffered_.size() >= kMaxBufferedEvents) return false;
    buffered_.push_back({std::string(eventName), parameters});
    return true;
}

void AdsManager::LogEventIfRunning(std::string_view eventName) {
    if (AdsManager* ads = core::Reach(Instance, "ad manager")) ads->LogEvent(eventName);
}

// Takes one impression's revenue to analytics and to the thresholds in DirovaManager. A unit that
// belongs to no placement is ignored.
void AdsManager::OnAdRevenue(const platform::AdImpression& impression) {
    AdPlacement* p = Find(impression.unit);
    if (!p) return;
    // Reports of one format group within a second are one impression (both interstitial
    // units share a group).
    double& last = revenueReportedAt_[static_cast<size_t>(p->format)];
    const double now = platform::Time::RealTime();
    // The time is renewed by repeats too, so the second counts from the latest report: reports at
    // 10.0, 10.8 and 11.6 pass only the first. The starting value of -1e9 keeps the first report
    // from looking like a repeat.
    const bool repeat = now - last < kRevenueDedupSeconds;
    last = now;
    // Writing !(revenue > 0) also turns away NaN, which fails every comparison; isfinite is needed
    // for infinity, which passes the first test.
    if (repeat || !(impression.revenue > 0) || !std::isfinite(impression.revenue)) return;
    const std::string country = Network() ? Network()->CountryCode() : "";
    // Unlike other events, this one is not buffered before the service starts.
    if (analyticsReady_)
        LogEvent("ad_impression", {{"ad_platform", "LocalMediation"},
                                   {"ad_source", impression.network},
                                   {"ad_unit_name", impression.unit},
                                   {"ad_format", impression.format},
                                   {"value", impression.revenue},
                                   {"currency", "USD"}});
    if (platform::AnalyticsSink* sink = Sink())
        sink->RecordRevenue(impression, {{"country", country},
                                         {"ad_unit", impression.unit},
                                         {"ad_type", impression.format},
                                         {"placement", impression.placement}});
    DirovaManager::CheckTheRevenue_1(impression.revenue);
    // MRec revenue counts towards the first check only.
    if (p->format != platform::AdFormat::MRec) DirovaManager::CheckTheRevenue_2(impression.revenue);
    Log::Info("[REVENUE] {} | {} | ${:.4f}", impression.format, impression.network, impression.revenue);
}

nlohmann::ordered_json AdsManager::State() const {
    const platform::AdNetwork* network = Network();
    nlohmann::ordered_json placements = nlohmann::ordered_json::array();
    for (int i = 0; i < kPlacements; ++i) {
        const AdPlacement& p = placements_[i];
        placements.push_back({{"name", p.name},
                              {"unit", p.unit},
                              {"loaded", Ready(static_cast<Placement>(i))},
                              {"failures", p.retryAttempt}});
    }
    // Made as an array explicitly, so that no holds show as [] and not as null.
    nlohmann::ordered_json holds = nlohmann::ordered_json::array();
    for (const std::string& h : countdown.Holds()) holds.push_back(h);
    return {{"network", network ? network->State() : nlohmann::ordered_json()},
            {"connected", iConnected},
            {"placements", placements},
            {"countdown",
             {{"started", countdown.started},
              {"running", countdown.Running()},
              {"interval", Rounded(countdown.interval)},
              {"remaining", Rounded(countdown.remaining)},
              {"holds", holds}}},
            {"option", option},
            {"rewardWaiting", ticket_.has_value()},
            {"analytics", analyticsReady_}};
}

}  // namespace rewards

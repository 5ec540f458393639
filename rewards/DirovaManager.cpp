/*
 * Runs each impression's revenue through a full cycle on the settings store: read the sum, add,
 * perhaps report, write back and flush. No sum is kept in memory; only the two thresholds are.
 */
#include "rewards/DirovaManager.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <string>

#include "platform/AnalyticsSink.h"
#include "platform/Prefs.h"
#include "rewards/AdsManager.h"

namespace rewards {

namespace {

// The sums are written in their shortest exact form with a point, whatever the locale.
void Store(const char* key, double sum) { platform::Prefs::Current().SetString(key, sum == 0 ? "0" : fmt::format("{}", sum)); }

// False without an ad manager or when the event is not taken; the callers then keep the sum.
bool Report(const char* event, double sum) {
    auto* ads = AdsManager::Instance.Get();
    return ads && ads->LogEvent(event, {{"value", sum}, {"currency", "USD"}});
}

// NaN fails the first comparison and infinity the second test, so neither can spoil a stored sum.
bool Usable(double revenue) { return revenue > 0 && std::isfinite(revenue); }

}  // namespace

void DirovaManager::SetRevenueThreshold(double threshold) {
    revenueThreshold = threshold > 0 && std::isfinite(threshold) ? threshold : kDefaultRevenueThreshold;
}

void DirovaManager::SetAdCountThreshold(int count) { adCountThreshold = count > 0 ? count : kDefaultAdCountThreshold; }

double DirovaManager::Stored(const char* key) {
    const std::string text = platform::Prefs::Current().GetString(key, "0");
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "0.05x" parses up to the x and still reads as 0.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) return 0;
    return value;
}

void DirovaManager::CheckTheRevenue_1(double revenue) {
    if (!Usable(revenue)) return;
    const double sum = Stored(kRevenue1Key) + revenue;
    // With 0.08 stored, 0.03 more makes 0.11, which is reported and replaced by 0. If the report
    // fails, 0.11 is stored and the next impression tries again.
    Store(kRevenue1Key, sum >= revenueThreshold && Report(kRevenue1Key, sum) ? 0 : sum);
    platform::Prefs::Current().Flush();
}

void DirovaManager::CheckTheRevenue_2(double revenue) {
    if (!Usable(revenue)) return;
    platform::Prefs& prefs = platform::Prefs::Current();
    const double sum = Stored(kRevenue2Key) + revenue;
    // A negative stored count starts from 0, and the sum is made in long long so that the largest
    // int plus one does not overflow.
    const long long count = std::max(0, prefs.GetInt(kAdCountKey, 0)) + 1LL;
    if (count >= adCountThreshold && Report(kRevenue2Key, sum)) {
        Store(kRevenue2Key, 0);
        prefs.SetInt(kAdCountKey, 0);
    } else {
        Store(kRevenue2Key, sum);
        // Failed reports let the count keep growing, so it is capped at a number an int can hold.
        prefs.SetInt(kAdCountKey, static_cast<int>(std::min<long long>(count, 1'000'000'000)));
    }
    prefs.Flush();
}

}  // namespace rewards

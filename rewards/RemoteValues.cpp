/*
 * Turns a fetched JSON object into a RemoteValues with every number in range. Bool and Number
 * return nothing for a missing or mistyped field, and Read then keeps the default.
 */
#include "rewards/RemoteValues.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace rewards {

namespace {

using Json = nlohmann::ordered_json;

std::optional<bool> Bool(const Json& values, const char* key) {
    if (!values.is_object() || !values.contains(key)) return std::nullopt;
    const Json& v = values[key];
    if (v.is_boolean()) return v.get<bool>();
    // The exact texts "true" and "false" are accepted as well; "True" or the number 1 counts as
    // missing.
    if (v.is_string() && (v == "true" || v == "false")) return v == "true";
    return std::nullopt;
}

std::optional<double> Number(const Json& values, const char* key) {
    if (!values.is_object() || !values.contains(key)) return std::nullopt;
    const Json& v = values[key];
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // NaN is dropped because it has no place in a range; infinity passes and is cut to the maximum
    // by Read.
    if (std::isnan(d)) return std::nullopt;
    return d;
}

}  // namespace

RemoteValues RemoteValues::Read(const Json& values, float currentInterval) {
    RemoteValues r;
    r.adTimer = currentInterval;
    r.crossShow = Bool(values, "crossShow").value_or(false);
    // Without crossShow, splashAd and AdTimer are not even looked at.
    if (r.crossShow) {
        r.splashAd = Bool(values, "splashAd").value_or(true);
        // A remote 10 becomes 30 and a remote 5000 becomes 3600; 0 or less keeps the current
        // interval.
        if (auto timer = Number(values, "AdTimer"); timer && *timer > 0)
            r.adTimer = static_cast<float>(std::clamp(*timer, double{kMinInterval}, double{kMaxInterval}));
    }
    r.internetCheck = Bool(values, "internetCheck").value_or(false);
    // 5000 becomes 1000, while 0 or less leaves 0. A count between 0 and 1 is cut to 0 below,
    // which also selects the built-in threshold.
    if (auto t = Number(values, "revenue_threshold"); t && *t > 0) r.revenueThreshold = std::min(*t, kMaxRevenueThreshold);
    // Clamped while still a double: a huge remote count must not overflow the integer.
    if (auto n = Number(values, "ad_count_threshold"); n && *n > 0)
        r.adCountThreshold = static_cast<int>(std::min(*n, double{kMaxAdCountThreshold}));
    return r;
}

}  // namespace rewards

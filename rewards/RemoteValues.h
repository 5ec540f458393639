#pragma once
// The values the game takes from the remote configuration, read from what a fetch returned and
// put into sound ranges: the interstitial interval within 30 to 3,600 s (a remote 0.01 would show
// ads without pause, 1e39 is infinite as a float), the revenue thresholds within what a counter
// can reach. A value of the wrong kind reads as missing; a missing one keeps its default.
#include <nlohmann/json.hpp>

namespace rewards {

struct RemoteValues {
    static constexpr float kMinInterval = 30, kMaxInterval = 3600;
    static constexpr double kMaxRevenueThreshold = 1000;  // USD
    static constexpr int kMaxAdCountThreshold = 100000;

    bool internetCheck = false;
    bool splashAd = true;
    bool crossShow = false;
    float adTimer = 90;
    // 0 selects the revenue counters' built-in thresholds.
    double revenueThreshold = 0;
    int adCountThreshold = 0;

    // The values applied over the defaults; the interval changes only with "crossShow" true.
    static RemoteValues Read(const nlohmann::ordered_json& values, float currentInterval);
};

}  // namespace rewards

#pragma once
// How the local ad network behaves ("ads.json"): how often a load fills, how long it takes, how
// often it fails or an ad cannot be displayed, when the device is offline, how long a loaded ad
// keeps, how long a video plays and what an impression pays. Every value is range-checked
// when read, so a bad file is refused with a message naming the field.
//
//   {"network": "LocalAds", "country": "US", "fillRate": 1, "loadSeconds": [1, 3],
//    "loadFailureRate": 0, "displayFailureRate": 0, "offline": [[0, 20]],
//    "expirySeconds": 3600, "initialiseSeconds": 1, "skipAfterSeconds": 5,
//    "rewardedSeconds": 15, "revenue": {"Interstitial": 0.01, "Rewarded": 0.02}}
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AdNetwork.h"

namespace platform {

struct LocalAdConfig {
    static constexpr double kMaxSeconds = 86400;
    static constexpr double kMaxRevenue = 100;  // USD per impression
    static constexpr size_t kMaxOfflinePeriods = 64;

    std::string network = "LocalAds";
    std::string country = "US";
    double fillRate = 1;  // the chance a load that reaches the network fills
    double loadSecondsMin = 1, loadSecondsMax = 3;
    double loadFailureRate = 0;     // the chance a load fails with a network error
    double displayFailureRate = 0;  // the chance a ready ad cannot be displayed
    // Periods of real time since the network started, [from, to), while the device is offline.
    std::vector<std::pair<double, double>> offline;
    double expirySeconds = 3600;  // a loaded ad older than this is no longer ready
    double initialiseSeconds = 1;
    double skipAfterSeconds = 5;  // an interstitial offers Skip after this
    double rewardedSeconds = 15;  // a rewarded video plays this long before it pays
    std::array<double, 4> revenue{0.01, 0.02, 0.005, 0.001};  // by AdFormat

    // No fill at all: the network starts, answers every load "no fill".
    static LocalAdConfig NoFill();
    // nullopt with *error naming the field (or the document's fault).
    static std::optional<LocalAdConfig> Parse(std::string_view text, std::string* error);
    static std::optional<LocalAdConfig> Load(const std::string& path, std::string* error);
    bool OfflineAt(double seconds) const;
};

}  // namespace platform

#pragma once
// One ad placement of the ad manager: its unit on the network, its format, whether a load
// request is in progress, its run of failed loads and the rule that schedules its next load
// after a failure.
#include <optional>
#include <string>

#include "platform/AdNetwork.h"

namespace rewards {

enum class RetryRule {
    OnceAfterRun,  // a first failure retries after 5 s; later ones wait for a reload or a show
    Always,        // every failure retries after 5 s
    Doubling,      // 2, 4, 8, 16, 32, then 64 s for every later failure
};

struct AdPlacement {
    std::string name;  // as the status line and the dump name it
    std::string unit;  // empty: not set, never loaded
    platform::AdFormat format = platform::AdFormat::Interstitial;
    RetryRule rule = RetryRule::OnceAfterRun;
    int retryAttempt = 0;
    bool loading = false;
    bool loadedOnce = false;

    bool Set() const { return !unit.empty(); }
    // Counts a failed load; the seconds until the load it schedules, or nullopt for none.
    std::optional<double> Failed();
    void Loaded() {
        retryAttempt = 0;
        loading = false;
        loadedOnce = true;
    }
};

}  // namespace rewards

/*
 * Decides when a failed ad load is tried again.
 */
#include "rewards/AdPlacement.h"

#include <algorithm>
#include <cmath>

namespace rewards {

std::optional<double> AdPlacement::Failed() {
    loading = false;
    // before is 0 only for the first failure since the count was reset; retryAttempt is then 1, so
    // Doubling gives 2^1 = 2 s.
    const int before = retryAttempt++;
    switch (rule) {
        case RetryRule::OnceAfterRun:
            if (before == 0) return 5.0;
            return std::nullopt;
        case RetryRule::Always:
            return 5.0;
        case RetryRule::Doubling:
            return std::ldexp(1.0, std::min(6, retryAttempt));
    }
    return std::nullopt;
}

}  // namespace rewards

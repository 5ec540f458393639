/*
 * Steps the ad countdown: the owner calls Advance with the time passed and acts on the returned
 * Step.
 */
#include "rewards/AdCountdown.h"

#include <cmath>

namespace rewards {

bool AdCountdown::Release(std::string_view holder) {
    auto it = holds_.find(holder);
    if (it == holds_.end()) return false;
    holds_.erase(it);
    return true;
}

AdCountdown::Step AdCountdown::Advance(float seconds, bool adReady) {
    if (!Running()) return Step::Idle;
    if (seconds > 0) remaining -= seconds;
    // With 6.5 s left, a step of 0.6 s leaves 5.9: PopUp with number 6, or a rewind when no ad is
    // ready.
    if (remaining > kPopUpSeconds) return Step::Counting;
    if (!adReady) {
        Rewind();
        return Step::NotReady;
    }
    return remaining > 0 ? Step::PopUp : Step::Show;
}

int AdCountdown::PopUpNumber() const { return std::max(0, static_cast<int>(std::ceil(remaining))); }

}  // namespace rewards

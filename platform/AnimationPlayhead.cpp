#include "platform/AnimationPlayhead.h"

#include <cmath>
#include <cstdint>

#include "platform/Log.h"

namespace platform {

double AnimationPlayhead::LocalTime(float length, bool loop) const {
    if (!loop) return std::min(time_, static_cast<double>(length));
    return std::fmod(time_, static_cast<double>(length));
}

void AnimationPlayhead::Jump(double time) {
    time_ = std::isfinite(time) && time > 0 ? time : 0;
    fromStart_ = time_ == 0;
}

bool AnimationPlayhead::Advance(double clipSeconds, float length, bool loop,
                                const std::vector<AnimationEvent>& events, const Fire& fire) {
    if (!(clipSeconds > 0)) return true;  // paused (speed 0) or a zero-time update: nothing passes
    const double t0 = time_, t1 = t0 + clipSeconds;
    const bool includeStart = fromStart_;
    // The head moves first, so a handler that jumps it is not undone afterwards.
    time_ = t1;
    fromStart_ = false;
    if (events.empty()) return true;
    auto passed = [&](double at) { return (at > t0 || (includeStart && at >= t0)) && at <= t1; };

    if (!loop) {
        for (const AnimationEvent& e : events)
            if (passed(e.time) && !fire(e)) return false;
        return true;
    }
    // One pass per loop; the neighbours of the first and last pass are checked too, because
    // the division can round a time sitting on a loop boundary into the next pass.
    const double len = length;
    auto firstPass = static_cast<int64_t>(std::floor(t0 / len)) - 1;
    const auto lastPass = static_cast<int64_t>(std::floor(t1 / len)) + 1;
    constexpr int64_t kMaxPasses = 100000;
    if (lastPass - firstPass > kMaxPasses) {
        Log::Warning("An animation step of {} s spans more than {} loops; only the last are played",
                     clipSeconds, kMaxPasses);
        firstPass = lastPass - kMaxPasses;
    }
    for (int64_t pass = std::max<int64_t>(firstPass, 0); pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * len;
        for (const AnimationEvent& e : events)
            if (passed(base + e.time) && !fire(e)) return false;
    }
    return true;
}

}  // namespace platform

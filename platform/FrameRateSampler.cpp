/*
 * Sums frame times and counts until they span the caller's interval, then turns the totals into
 * one rate and zeroes them.
 */
#include "platform/FrameRateSampler.h"

#include <cmath>

#include "platform/Time.h"

namespace platform {

double EngineFrameTime::LastFrameSeconds() {
    return Time::UnscaledDeltaTime();
}

std::optional<int> FrameRateSampler::AverageRate(int frames, double seconds, double slowest) {
    // The slowest frame leaves both count and time: 61 frames in 1.5 s, slowest 0.5 s, give 60 /
    // 1.0 = 60.
    const int counted = frames - 1;
    const double time = seconds - slowest;
    if (counted < 1 || !(time > 0)) return std::nullopt;
    // nearbyint rounds in the default mode: halves to even.
    return static_cast<int>(std::nearbyint(counted / time));
}

std::optional<int> FrameRateSampler::Frame(double interval) {
    const double seconds = source_ ? source_->LastFrameSeconds() : 0;
    // Tested before the totals change, as one NaN would spoil the whole interval's sum.
    if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    ++frames_;
    seconds_ += seconds;
    if (seconds > slowest_) slowest_ = seconds;
    if (seconds_ < interval) return std::nullopt;
    std::optional<int> rate = AverageRate(frames_, seconds_, slowest_);
    Restart();
    return rate;
}

void FrameRateSampler::Restart() {
    frames_ = 0;
    seconds_ = 0;
    slowest_ = 0;
}

}  // namespace platform

/*
 * Keeps a clip's values fit for playing: the length is finite and at least kMinLength, and added
 * events lie within it in time order.
 */
#include "platform/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace platform {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    // NaN compares false with kMinLength, so the finite test is needed to catch it.
    if (!std::isfinite(length_) || length_ < kMinLength) {
        Log::Error("Animation clip '{}' has length {}; using {} s", name_, length_, kMinLength);
        length_ = kMinLength;
    }
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    if (!std::isfinite(time) || time < 0 || time > length_) {
        float moved = std::isfinite(time) && time > length_ ? length_ : 0.0f;
        Log::Warning("Event '{}' at {} s lies outside clip '{}' ({} s); moved to {} s", functionName, time,
                     name_, length_, moved);
        time = moved;
    }
    // Finds the first later event: with events at 0.2 and 0.5, a new one at 0.5 goes after both.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{time, std::move(functionName)});
    return *this;
}

}  // namespace platform

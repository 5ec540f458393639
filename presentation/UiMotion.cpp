/*
 * Steps a vector linearly over time: Move is a routine that writes the field once a frame,
 * MotionStep decides the share to show, and Random hands every caller the same stream.
 */
#include "presentation/UiMotion.h"

#include <algorithm>

#include "platform/Time.h"

namespace presentation {

float MotionStep::Advance(float deltaTime) {
    if (duration_ <= 0) {
        finished_ = true;
        return 1;
    }
    // For 0.5 s at 0.25 s a frame the shares are 0.5, 1; with showStartFirst_ they are 0, 0.5, 1.
    const float shown = showStartFirst_ ? share_ : 0;
    share_ += std::max(0.0f, deltaTime) / duration_;
    const float share = std::min(1.0f, showStartFirst_ ? shown : share_);
    finished_ = share >= 1;
    return share;
}

platform::Routine UiMotion::Move(platform::GameObject& object, platform::Vector3 platform::GameObject::*field,
                                 platform::Vector3 target, float duration, bool showStartFirst) {
    const platform::Vector3 start = object.*field;
    MotionStep step(duration, showStartFirst);
    while (!step.Finished()) {
        const float share = step.Advance(platform::Time::DeltaTime());
        object.*field = share >= 1 ? target : Lerp(start, target, share);
        co_await platform::NextFrame();
    }
}

platform::RandomStream& UiMotion::Random() {
    static platform::RandomStream stream(kStreamSeed, 0x10);
    return stream;
}

}  // namespace presentation

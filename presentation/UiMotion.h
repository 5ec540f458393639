#pragma once
// The one step every interface motion is made of: a move from where a value stands to a target
// over a duration, stepped by the frame time with no easing. Each frame the share of the way
// grows by frame time / duration and the value is start + (target - start) x min(1, share); the
// move ends on the frame after the share reaches 1, with the value exactly on the target. A
// duration of 0 or less snaps to the target (still taking its frame, so a loop of such moves
// never spins within one frame). Motion is presentation only: its random draws come from a
// stream of its own, so a button's wobble never shifts what the game draws.
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/RandomStream.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace presentation {

class MotionStep {
public:
    // showStartFirst: the first frame shows the start value and the share grows after it.
    explicit MotionStep(float duration, bool showStartFirst = false)
        : duration_(duration), showStartFirst_(showStartFirst) {}

    // The share of the way to show this frame, after a frame of deltaTime.
    float Advance(float deltaTime);
    // The target has been shown: the move is over.
    bool Finished() const { return finished_; }

private:
    float duration_;
    bool showStartFirst_;
    float share_ = 0;
    bool finished_ = false;
};

class UiMotion {
public:
    static constexpr std::uint64_t kStreamSeed = 0x5EED'10'2;

    // Moves one of the object's vectors (localPosition, localScale) to the target, one step a
    // frame. For a component's own object, whose routines end with it (a co_await's arguments
    // must be trivially destructible, so it takes no Ref).
    static platform::Routine Move(platform::GameObject& object,
                                  platform::Vector3 platform::GameObject::*field, platform::Vector3 target,
                                  float duration, bool showStartFirst = false);
    static platform::Vector3 Lerp(platform::Vector3 from, platform::Vector3 to, float share) {
        return from + (to - from) * share;
    }
    // The interface's own random stream.
    static platform::RandomStream& Random();
};

}  // namespace presentation

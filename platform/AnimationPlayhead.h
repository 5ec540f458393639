#pragma once
// The play position of one clip, and the rule for which events a step passes. A step from t0 to
// t1 fires the events in (t0, t1], so consecutive steps fire each event exactly once however the
// frames fall; a looping clip fires its events once per pass, also when one step spans several
// events or several loops. Events at time 0 fire on the first step after starting from 0 (the
// clip begins there). Jumping the head (Play at a time, Stop, Rewind) fires nothing.
#include <functional>
#include <vector>

#include "platform/AnimationClip.h"

namespace platform {

class AnimationPlayhead {
public:
    // Called per event passed; returning false stops the step (a handler jumped the animation).
    using Fire = std::function<bool(const AnimationEvent&)>;

    // Seconds of clip time since the clip started; for a looping clip it keeps growing across
    // loops (the loop count is its whole part in clip lengths).
    double Time() const { return time_; }
    // Seconds into the current pass.
    double LocalTime(float length, bool loop) const;
    void Jump(double time);
    // Moves on by clipSeconds (already scaled by the playing speed; not negative). Returns false
    // when a handler stopped the step.
    bool Advance(double clipSeconds, float length, bool loop, const std::vector<AnimationEvent>& events,
                 const Fire& fire);

private:
    double time_ = 0;
    bool fromStart_ = true;  // the next step also fires events sitting exactly at the start
};

}  // namespace platform

#pragma once
// One animation clip as the game sees it: a name, a length in seconds, whether it loops, and the
// events placed at times within it. The motion itself belongs to the renderer; the game only
// cares when a clip ends and when its events fire (a hand reaching a shelf, a candy finished).
#include <string>
#include <vector>

namespace platform {

// A named operation called on the animated object's receivers when the clip passes its time.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

class AnimationClip {
public:
    // Clips shorter than this are lengthened to it, so a looping clip cannot spin forever.
    static constexpr float kMinLength = 0.001f;

    AnimationClip() = default;
    // A length that is not positive is logged and replaced by kMinLength.
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }
    // Sorted by time; events at the same time keep the order they were added in.
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // A time outside the clip is logged and moved to its nearer end.
    AnimationClip& AddEvent(float time, std::string functionName);

private:
    std::string name_;
    float length_ = 1;
    bool loop_ = false;
    std::vector<AnimationEvent> events_;
};

}  // namespace platform

#pragma once
// The older animation component: a set of clips by name, one of which plays at a time, each with
// its own speed and play time (a machine's "Second" state paused at speed 0 while the make
// button is up). Clip events fire on the object's receivers (see AnimationEvents) as with the
// Animator. The animation system steps it once per frame with game time.
//
// Play does not rewind a clip that is already playing; a clip that plays once stops and rewinds
// when it reaches its end; Stop and Rewind put the time back to 0. A missing clip is logged once
// per name and nothing else happens.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimationPlayhead.h"
#include "platform/Component.h"

namespace platform {

// Once: stop and rewind at the end. Loop: start over. ClampForever: hold the last frame, still
// playing.
enum class WrapMode { Once, Loop, ClampForever };

class LegacyAnimation : public Component {
public:
    // Plays the default clip each time the component switches on.
    bool playAutomatically = true;
    bool unscaledTime = false;

    // Adds a clip (its loop flag picks Loop or Once) or replaces the one of the same name. The
    // first clip added becomes the default clip.
    void AddClip(AnimationClip clip);
    void SetDefaultClip(std::string_view name);
    const std::string& DefaultClip() const;
    bool HasClip(std::string_view name) const;
    size_t ClipCount() const { return clips_.size(); }

    // Play the default clip or the named one, stopping the others. False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    void SetSpeed(std::string_view name, float speed);
    float Speed(std::string_view name) const;
    void SetWrapMode(std::string_view name, WrapMode mode);
    // Moves the clip's time without firing the events in between.
    void SetTime(std::string_view name, float seconds);
    float Time(std::string_view name) const;
    float NormalizedTime(std::string_view name) const;

    // Registers a receiver for an event of this object's clips (see AnimationEvents).
    void OnEvent(std::string name, const Component& owner, std::function<void()> fn);

    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ClipState {
        AnimationClip clip;
        WrapMode wrap = WrapMode::Once;
        float speed = 1;
        AnimationPlayhead head;
        bool playing = false;
    };
    int Find(std::string_view name) const;
    // Logs a missing clip once per name.
    ClipState* Require(std::string_view name);
    bool StartPlaying(size_t index);
    void Rewind(ClipState& c);
    bool FireEvent(const AnimationEvent& e, uint64_t serial, bool wasLive);

    std::vector<ClipState> clips_;
    int default_ = -1;
    uint64_t serial_ = 0;  // changes whenever a clip is started, stopped or moved
    bool advancing_ = false;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace platform

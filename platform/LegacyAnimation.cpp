/*
 * Plays named clips on a game object, with starting one stopping the others. Advance moves the
 * playing clip's head and sends the events it passes to AnimationEvents. Their handlers may call
 * back into Play, Stop or Rewind, so such changes bump serial_, and Advance breaks off its step
 * when the number has moved. OnEnable and OnDisable register and unregister the component with the
 * AnimationSystem. Problems that could recur on each call, such as an unknown clip name, are
 * logged once through warned_.
 */
#include "platform/LegacyAnimation.h"

#include <cmath>

#include "platform/AnimationEvents.h"
#include "platform/AnimationSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

namespace {
// DefaultClip returns a reference, so its "none" answer needs a string that outlives the call.
const std::string kNoClip;
}

// A clip whose name is already present replaces the old one in place: its index, speed and playing
// flag stay, while the wrap mode comes from the new clip and the head returns to the start.
void LegacyAnimation::AddClip(AnimationClip clip) {
    if (advancing_) {
        // The clip list is being read by the step that called this handler.
        Log::Warning("Clip '{}' cannot be added to '{}' from inside an animation event", clip.Name(),
                     gameObject().name);
        return;
    }
    ++serial_;
    // Read before clip is moved from below.
    WrapMode wrap = clip.Loop() ? WrapMode::Loop : WrapMode::Once;
    if (int i = Find(clip.Name()); i >= 0) {
        ClipState& c = clips_[static_cast<size_t>(i)];
        c.clip = std::move(clip);
        c.wrap = wrap;
        Rewind(c);
        return;
    }
    clips_.push_back(ClipState{std::move(clip), wrap, 1, {}, false});
    // The first clip added becomes the default until SetDefaultClip picks another.
    if (default_ < 0) default_ = 0;
}

void LegacyAnimation::SetDefaultClip(std::string_view name) {
    int i = Find(name);
    if (i < 0) {
        // Called only for its log line.
        Require(name);
        return;
    }
    default_ = i;
}

const std::string& LegacyAnimation::DefaultClip() const {
    return default_ >= 0 ? clips_[static_cast<size_t>(default_)].clip.Name() : kNoClip;
}

int LegacyAnimation::Find(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].clip.Name() == name) return static_cast<int>(i);
    return -1;
}

bool LegacyAnimation::HasClip(std::string_view name) const {
    return Find(name) >= 0;
}

// The pointer leads into clips_, so it must not be kept across an AddClip, which may move the
// elements.
LegacyAnimation::ClipState* LegacyAnimation::Require(std::string_view name) {
    int i = Find(name);
    if (i >= 0) return &clips_[static_cast<size_t>(i)];
    // insert reports true only for a name not seen before, which limits the error to once per
    // name.
    if (warned_.insert(std::string(name)).second)
        Log::Error("Animation on '{}' has no clip named '{}'", gameObject().name, name);
    return nullptr;
}

// A clip that is already playing carries on from where it is instead of restarting. Other playing
// clips are rewound, so they begin at 0 when next started. A clip that is not playing keeps its
// head, so a time given through SetTime before Play still holds.
bool LegacyAnimation::StartPlaying(size_t index) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (i == index) continue;
        if (clips_[i].playing) Rewind(clips_[i]);
        clips_[i].playing = false;
    }
    ClipState& c = clips_[index];
    if (!c.playing) {
        c.playing = true;
        ++serial_;
    }
    return true;
}

bool LegacyAnimation::Play() {
    if (default_ < 0) {
        if (warned_.insert("").second) Log::Error("Animation on '{}' has no default clip", gameObject().name);
        return false;
    }
    return StartPlaying(static_cast<size_t>(default_));
}

bool LegacyAnimation::Play(std::string_view name) {
    ClipState* c = Require(name);
    if (!c) return false;
    // Require returned an element of clips_, so the distance from the first element is its index.
    return StartPlaying(static_cast<size_t>(c - clips_.data()));
}

void LegacyAnimation::Rewind(ClipState& c) {
    c.head.Jump(0);
    // Counted even if the head was already at 0, so a rewind from inside an event handler is
    // noticed by the running Advance.
    ++serial_;
}

void LegacyAnimation::Stop() {
    for (ClipState& c : clips_) {
        c.playing = false;
        Rewind(c);
    }
}

void LegacyAnimation::Stop(std::string_view name) {
    if (ClipState* c = Require(name)) {
        c->playing = false;
        Rewind(*c);
    }
}

void LegacyAnimation::Rewind() {
    for (ClipState& c : clips_) Rewind(c);
}

void LegacyAnimation::Rewind(std::string_view name) {
    if (ClipState* c = Require(name)) Rewind(*c);
}

bool LegacyAnimation::IsPlaying() const {
    for (const ClipState& c : clips_)
        if (c.playing) return true;
    return false;
}

// An unknown name simply answers false; unlike Require, this query logs nothing.
bool LegacyAnimation::IsPlaying(std::string_view name) const {
    int i = Find(name);
    return i >= 0 && clips_[static_cast<size_t>(i)].playing;
}

void LegacyAnimation::SetSpeed(std::string_view name, float speed) {
    if (ClipState* c = Require(name)) {
        if (!std::isfinite(speed) || speed < 0) {
            Log::Warning("Clip '{}' on '{}' cannot play at speed {}; holding still", name, gameObject().name,
                         speed);
            // Negative, infinite and NaN speeds become 0: the head stops moving, but the clip
            // still counts as playing.
            speed = 0;
        }
        c->speed = speed;
    }
}

float LegacyAnimation::Speed(std::string_view name) const {
    int i = Find(name);
    return i >= 0 ? clips_[static_cast<size_t>(i)].speed : 0.0f;
}

void LegacyAnimation::SetWrapMode(std::string_view name, WrapMode mode) {
    if (ClipState* c = Require(name)) c->wrap = mode;
}

void LegacyAnimation::SetTime(std::string_view name, float seconds) {
    if (ClipState* c = Require(name)) {
        c->head.Jump(seconds);
        ++serial_;
    }
}

float LegacyAnimation::Time(std::string_view name) const {
    int i = Find(name);
    if (i < 0) return 0;
    const ClipState& c = clips_[static_cast<size_t>(i)];
    return static_cast<float>(c.head.LocalTime(c.clip.Length(), c.wrap == WrapMode::Loop));
}

float LegacyAnimation::NormalizedTime(std::string_view name) const {
    int i = Find(name);
    if (i < 0) return 0;
    return Time(name) / clips_[static_cast<size_t>(i)].clip.Length();
}

void LegacyAnimation::OnEvent(std::string name, const Component& owner, std::function<void()> fn) {
    AnimationEvents::Of(gameObject()).On(std::move(name), owner, std::move(fn));
}

// Returns whether the step may go on. It may not once a handler has changed serial_ or has
// switched off a component that was live when the step began; one that was already off when
// stepped is not stopped for that reason.
bool LegacyAnimation::FireEvent(const AnimationEvent& e, uint64_t serial, bool wasLive) {
    // A count of 0 means nobody received the event. The "event:" prefix separates these entries in
    // warned_ from those for clip names.
    if (AnimationEvents::Send(gameObject(), e.functionName) == 0 &&
        warned_.insert("event:" + e.functionName).second)
        Log::Error("Animation event '{}' on '{}' has no receiver", e.functionName, gameObject().name);
    return serial_ == serial && !(wasLive && !IsActiveAndEnabled());
}

void LegacyAnimation::Advance(float deltaTime) {
    if (advancing_) {
        Log::Warning("Animation on '{}' stepped from inside one of its own events; ignored",
                     gameObject().name);
        return;
    }
    // Held for the whole step: it makes AddClip refuse, since a growing clips_ would invalidate
    // the reference c used below, and it turns away nested Advance calls.
    advancing_ = true;
    const bool wasLive = IsActiveAndEnabled();
    for (ClipState& c : clips_) {
        if (!c.playing) continue;
        // Taken afresh for each clip, because the Rewind of a finished clip below bumps serial_ as
        // well.
        const uint64_t serial = serial_;
        const bool loop = c.wrap == WrapMode::Loop;
        // Speed scales the step: a deltaTime of 0.1 at speed 2 moves the head by 0.2 seconds.
        bool undisturbed =
            c.head.Advance(static_cast<double>(deltaTime) * c.speed, c.clip.Length(), loop, c.clip.Events(),
                           [&](const AnimationEvent& e) { return FireEvent(e, serial, wasLive); });
        if (!undisturbed || serial_ != serial) break;  // a handler changed what plays; next frame goes on
        // Only Once ends by itself. With a 1 second clip at 0.95, a step of 0.1 reaches the end,
        // so the clip stops and goes back to 0, ready for the next Play.
        if (c.wrap == WrapMode::Once && c.head.Time() >= c.clip.Length()) {
            c.playing = false;
            Rewind(c);
        }
    }
    advancing_ = false;
}

void LegacyAnimation::OnEnable() {
    if (auto* system = AnimationSystem::Find(engine())) system->Register(*this);
    // OnDisable leaves playing flags and heads alone, so a clip interrupted by it goes on from
    // where it was; the default starts only when nothing is playing.
    if (playAutomatically && default_ >= 0 && !IsPlaying()) Play();
}

void LegacyAnimation::OnDisable() {
    if (auto* system = engine().GetSystem<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace platform

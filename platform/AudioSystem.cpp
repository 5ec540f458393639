/*
 * Keeps the named clips and the list of playing voices, and moves those voices forward in time.
 * Sources add and remove voices through Start and StopSource; Update refreshes their volumes once
 * per step. Positions advance either in Mix, which also produces the samples, or in Advance when
 * no device drives the sound. The clips, voices and start history are shared state guarded by
 * mutex_.
 */
#include "platform/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

namespace {
constexpr size_t kStartedHistory = 256;
}

AudioSystem* AudioSystem::Current() {
    return Engine::CurrentSystem<AudioSystem>();
}

// Returns the engine's audio system, adding one on first use.
AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<AudioSystem>()) return *s;
    return engine.AddSystem<AudioSystem>(engine);
}

AudioSystem& AudioSystem::Get() {
    return Of(Engine::Get());
}

void AudioSystem::AddClip(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    std::lock_guard lock(mutex_);
    // A clip with a name already present replaces the old one. Voices playing the old clip hold
    // their own pointer and go on with it.
    clips_[clip->Name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioSystem::Clip(std::string_view name) const {
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Each missing name is remembered, so a lookup repeated every frame warns once.
    if (std::find(warnedMissing_.begin(), warnedMissing_.end(), name) == warnedMissing_.end()) {
        warnedMissing_.emplace_back(name);
        Log::Warning("No audio clip named '{}'", name);
    }
    return nullptr;
}

bool AudioSystem::HasClip(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return clips_.find(name) != clips_.end();
}

void AudioSystem::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool loop,
                        bool oneShot) {
    // Empty clips must not become voices: wrapping a loop takes the position modulo the sample
    // count, which would be zero.
    if (!clip || clip->SampleCount() == 0) return;
    std::lock_guard lock(mutex_);
    started_.push_back(clip->Name());
    // Drops the oldest name once there are more than 256, so the history stays bounded.
    if (started_.size() > kStartedHistory) started_.erase(started_.begin());
    Voice v;
    v.clip = std::move(clip);
    v.source = &source;
    v.sourceId = &source;
    v.volumeScale = volumeScale;
    // Needs source and volumeScale set above; with no source the result would be 0. Computing it
    // here gives the voice its volume before the next Update.
    v.volume = VoiceVolume(v);
    v.loop = loop;
    v.oneShot = oneShot;
    voices_.push_back(std::move(v));
}

void AudioSystem::StopSource(const AudioSource& source, bool oneShotsToo) {
    std::lock_guard lock(mutex_);
    // Matches by the source's address. One-shots survive unless oneShotsToo is set, as it is when
    // a source is disabled or destroyed.
    std::erase_if(voices_,
                  [&](const Voice& v) { return v.sourceId == &source && (oneShotsToo || !v.oneShot); });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.sourceId == &source && !v.oneShot && v.source; });
}

// The source's volume times the voice's scale, or 0 once the source is gone. Volume 0.5 with scale
// 0.5 gives 0.25.
float AudioSystem::VoiceVolume(const Voice& v) {
    const AudioSource* s = v.source.Get();
    return s ? s->Volume() * v.volumeScale : 0.0f;
}

std::vector<AudioVoiceInfo> AudioSystem::Voices() const {
    std::lock_guard lock(mutex_);
    std::vector<AudioVoiceInfo> out;
    for (const Voice& v : voices_)
        if (v.source) out.push_back({v.clip->Name(), VoiceVolume(v), v.loop, v.oneShot, v.played});
    return out;
}

std::vector<std::string> AudioSystem::RecentlyStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

// Adds every voice into out, on top of what the buffer already holds. Gain comes from the volume
// stored by Start or Update, so the source is not consulted here.
void AudioSystem::Mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0 || sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const auto& samples = v.clip->Samples();
        // Clip samples per output frame. A 22050 Hz clip mixed at 44100 Hz steps by 0.5, so each
        // sample is used twice; the fraction is kept in position between calls.
        const double step = static_cast<double>(v.clip->SampleRate()) / sampleRate;
        const float gain = v.volume * masterVolume;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= static_cast<double>(samples.size())) {
                if (!v.loop) break;
                // Keeps the overshoot past the end, so a loop does not drift at its seam.
                v.position = std::fmod(v.position, static_cast<double>(samples.size()));
            }
            out[i] += gain * samples[static_cast<size_t>(v.position)];
            v.position += step;
        }
        v.played += static_cast<double>(frames) / sampleRate;
    }
    // Finished voices are removed after the loop, since erasing during it would invalidate the
    // iteration.
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->SampleCount());
    });
}

void AudioSystem::SetDeviceDriven(bool deviceDriven) {
    std::lock_guard lock(mutex_);
    deviceDriven_ = deviceDriven;
}

// Moves voices on without producing sound. Update calls it with mutex_ already held, so it takes
// no lock itself. A looping clip of 22050 samples at 22050 Hz, at position 22000, moves 2205 in
// 0.1 s and wraps from 24205 to 2155.
void AudioSystem::Advance(double seconds) {
    for (Voice& v : voices_) {
        v.position += seconds * v.clip->SampleRate();
        v.played += seconds;
        if (v.loop && v.position >= static_cast<double>(v.clip->SampleCount()))
            v.position = std::fmod(v.position, static_cast<double>(v.clip->SampleCount()));
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.source || (!v.loop && v.position >= static_cast<double>(v.clip->SampleCount()));
    });
}

void AudioSystem::Update(float) {
    std::lock_guard lock(mutex_);
    // Voices of destroyed outputs end; the others take their output's current volume.
    std::erase_if(voices_, [](const Voice& v) { return !v.source; });
    for (Voice& v : voices_) v.volume = VoiceVolume(v);
    // Mix moves the positions in this mode; advancing here as well would count the time twice.
    if (deviceDriven_) return;
    // Sound runs on the wall clock, not on the game's scaled time.
    Advance(engine_->time.unscaledDeltaTime);
}

}  // namespace platform

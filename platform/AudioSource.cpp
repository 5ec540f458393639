/*
 * Turns component calls and enable, start and disable events into voices of the engine's audio
 * system. The source itself holds only settings and a resume flag; whether it is playing is asked
 * of the system. Starting a sound creates the system if needed, while stopping and querying do
 * nothing without one.
 */
#include "platform/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

void AudioSource::SetVolume(float volume) {
    // Checked first because std::clamp would hand NaN straight back.
    if (std::isnan(volume)) {
        Log::Error("AudioSource volume NaN refused");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on '{}' has no clip to play", gameObject().name);
        return;
    }
    if (!IsActiveAndEnabled()) return;
    auto& audio = AudioSystem::Of(engine());
    // Ends the previous clip voice first, so a source has at most one; its one-shots play on.
    audio.StopSource(*this, false);
    audio.Start(*this, clip, 1.0f, loop, false);
}

void AudioSource::Stop() {
    // Otherwise a source stopped while disabled would resume its loop when enabled.
    resumeOnEnable_ = false;
    if (auto* audio = engine().GetSystem<AudioSystem>()) audio->StopSource(*this, false);
}

bool AudioSource::IsPlaying() const {
    auto* audio = engine().GetSystem<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on '{}' was asked to play a missing clip", gameObject().name);
        return;
    }
    if (!IsActiveAndEnabled()) return;
    AudioSystem::Of(engine()).Start(*this, oneShot, std::max(0.0f, volumeScale), false, true);
}

void AudioSource::OnEnable() {
    // Resuming goes through Play, so the loop begins again from its start.
    if ((playOnAwake && clip) || resumeOnEnable_) Play();
    resumeOnEnable_ = false;
}

void AudioSource::Start() {
    // OnEnable may have started the clip already; the IsPlaying test avoids restarting it.
    if (playOnAwake && clip && !IsPlaying()) Play();
}

void AudioSource::OnDisable() {
    auto* audio = engine().GetSystem<AudioSystem>();
    if (!audio) return;
    // Must be read before StopSource removes the voice it asks about.
    resumeOnEnable_ = loop && audio->IsPlaying(*this);
    audio->StopSource(*this, true);
}

void AudioSource::OnDestroy() {
    if (auto* audio = engine().GetSystem<AudioSystem>()) audio->StopSource(*this, true);
}

}  // namespace platform

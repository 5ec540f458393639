/*
 * Lets an SDL playback device pull its sound from the AudioSystem. Once the constructor unpauses
 * the device, SDL calls Fill on a thread of its own until the destructor closes it. If a start
 * step fails, the constructor returns early, and device_ and subsystemStarted_ tell the destructor
 * what to undo.
 */
#include "window/SdlAudioOutput.h"

#include <algorithm>
#include <cstring>

#include "platform/AudioSystem.h"
#include "platform/Log.h"

namespace window {

using platform::Log;

SdlAudioOutput::SdlAudioOutput(platform::AudioSystem& audio) : audio_(&audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound: the audio system did not start ({})", SDL_GetError());
        return;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so Fill can count on mono
    // floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::Warning("No sound: no audio device opened ({})", SDL_GetError());
        return;
    }
    sampleRate_ = have.freq;
    audio_->SetDeviceDriven(true);
    // SDL opens a device paused, so no callback runs before sampleRate_ is set.
    SDL_PauseAudioDevice(device_, 0);
    Log::Info("Sound on the default device at {} Hz", sampleRate_);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        audio_->SetDeviceDriven(false);
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Fill(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    // With one channel a frame is one float: 4096 bytes hold 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float));
    std::fill(out, out + frames, 0.0f);
    self->audio_->Mix(out, frames, self->sampleRate_);
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace window

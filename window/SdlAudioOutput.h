#pragma once
// Plays the engine's audio through the desktop's default sound device. Optional by design: when
// no device opens (none installed, a server without sound), the reason is logged once and the
// game goes on silent, exactly as a headless run does. Close it before the engine goes away.
#include <SDL.h>

namespace platform {
class AudioSystem;
}

namespace window {

class SdlAudioOutput {
public:
    explicit SdlAudioOutput(platform::AudioSystem& audio);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool IsOpen() const { return device_ != 0; }

private:
    static void Fill(void* user, Uint8* stream, int length);
    platform::AudioSystem* audio_;
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 0;
    bool subsystemStarted_ = false;
};

}  // namespace window

#pragma once
// The engine's audio: the named clips the game owns, the voices that play now, and the mixer
// an output device pulls from. Headless runs have no device: voices simply run their length in
// time, so what plays when is still observable, and nothing ever needs a sound card.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/EngineSystem.h"
#include "platform/Ref.h"

namespace platform {

class AudioSource;
class Engine;

struct AudioVoiceInfo {
    std::string clip;
    float volume = 0;  // source volume x one-shot scale, before the master volume
    bool loop = false;
    bool oneShot = false;
    double seconds = 0;  // played so far
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine) : engine_(&engine) {}

    // The running engine's audio, or null.
    static AudioSystem* Current();
    // The running engine's audio, added to it on first use.
    static AudioSystem& Get();
    static AudioSystem& Of(Engine& engine);

    float masterVolume = 1;

    // ---- clips ----
    // Replaces a clip of the same name.
    void AddClip(std::shared_ptr<AudioClip> clip);
    // Null (logged once per name) when no clip has the name.
    std::shared_ptr<AudioClip> Clip(std::string_view name) const;
    bool HasClip(std::string_view name) const;

    // ---- voices (AudioSource uses these) ----
    void Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool loop,
               bool oneShot);
    void StopSource(const AudioSource& source, bool oneShotsToo);
    bool IsPlaying(const AudioSource& source) const;

    std::vector<AudioVoiceInfo> Voices() const;
    // Names of the clips started since the engine began, oldest first (the last 256).
    std::vector<std::string> RecentlyStarted() const;

    // ---- output ----
    // Adds the voices into out (frames mono samples at sampleRate) and moves them on by as
    // much. A device's callback calls this from its own thread: it reads only what the frame
    // loop copied for it (each voice's volume), never a scene object. With a device attached
    // the frame loop stops moving voices itself.
    void Mix(float* out, int frames, int sampleRate);
    void SetDeviceDriven(bool deviceDriven);

    void Update(float dt) override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        Ref<AudioSource> source;
        const AudioSource* sourceId = nullptr;
        float volumeScale = 1;
        float volume = 0;  // source volume x scale, copied on the main thread for the mixer
        bool loop = false;
        bool oneShot = false;
        double position = 0;  // in the clip's samples
        double played = 0;    // seconds
    };
    void Advance(double seconds);
    static float VoiceVolume(const Voice& v);

    Engine* engine_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::vector<Voice> voices_;
    std::vector<std::string> started_;
    mutable std::vector<std::string> warnedMissing_;
    bool deviceDriven_ = false;
};

}  // namespace platform

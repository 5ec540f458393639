#pragma once
// An audio output on a scene object: a clip it plays (once or looping) at its volume, and
// one-shots that play over each other and over the clip. Switching the component or its object
// off silences it; switching it back on resumes a looping clip that was playing.
#include <memory>

#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float Volume() const { return volume_; }
    // Clamped to 0..1; NaN is refused with an error and the volume stays.
    void SetVolume(float volume);

    // Plays clip from its start (restarting it if it plays).
    void Play();
    void Stop();
    // The clip (not a one-shot) is playing.
    bool IsPlaying() const;
    // Plays the clip once at volume x volumeScale, alongside whatever already plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    // A source set up right after it was added (outside a scene build) starts here.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float volume_ = 1;
    bool resumeOnEnable_ = false;
};

}  // namespace platform

#pragma once
// The game's three audio outputs (store ambience, music, one-shot effects), its named effect
// clips and the two stored volumes. The first SoundManager created is the one others reach.
#include <functional>
#include <memory>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Slider.h"

namespace platform {
class AudioSystem;
}

namespace presentation {

class SoundManager : public platform::Component {
public:
    using Clip = std::shared_ptr<platform::AudioClip>;

    static platform::Ref<SoundManager> instance;

    static constexpr float kDefaultMusicVolume = 0.25f;
    static constexpr float kDefaultSoundsVolume = 1.0f;

    platform::Ref<platform::AudioSource> ambiues;
    platform::Ref<platform::AudioSource> musicSource;
    platform::Ref<platform::AudioSource> soundSource;
    platform::Ref<platform::Slider> musicSlider;
    platform::Ref<platform::Slider> soundsSlider;

    Clip grab, trash, trow, open, close, shopOpen, customerEnterShop, placeItem, dayEnd, cashCounter, uiClick,
        currencyPlace, coinPlace, cardMachine, itemScan, cashTray, itemDeleviry, levelUp, setPrice;
    std::vector<Clip> hmmMale, hmmFemale;
    Clip nahMale, nahFemale, yayMale, yayFemale;

    // Once on the effects output; one-shots may overlap.
    void PlaySoundOnce(const Clip& clip);
    // The clip of the scene's sound manager, for the game's code that only wants a sound played;
    // without a sound manager nothing plays.
    static void Play(Clip SoundManager::*clip);
    // A button action that plays the interface click first.
    static std::function<void()> WithClick(std::function<void()> action);
    // Slider changes: the output follows the slider and the volume is stored.
    void MusicValue();
    void SoundsValue();

    // The stored volumes into the outputs and the sliders; an absent one is stored as its
    // default first. Run at the first frame and again after a reset of the settings store.
    void LoadVolumes();

    // Every clip field from the audio system's clip of the same name.
    void TakeClipsFrom(const platform::AudioSystem& audio);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static float StoredVolume(const char* key, float defaultValue);
};

}  // namespace presentation

/*
 * Plays effects through the outputs it is given and keeps two volumes in step between the settings
 * store, the outputs and the sliders. LoadVolumes carries them from the store to outputs and
 * sliders, while MusicValue and SoundsValue carry a slider's value to its output and the store.
 * Static callers go through the shared instance, and TakeClipsFrom fills the clip fields that Play
 * reads.
 */
#include "presentation/SoundManager.h"

#include <cmath>
#include <string>

#include "core/PublishedPart.h"
#include "platform/AudioSystem.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace presentation {

using namespace platform;

Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
    if (!instance) instance = this;
}

void SoundManager::OnDestroy() {
    // A later duplicate that goes away leaves the published manager reachable.
    if (instance.Get() == this) instance.Reset();
}

// Writes each correction back, so the store holds a usable float afterwards. A stored int 1
// becomes 1.0, a text becomes the default, 1.7 becomes 1 and -0.2 becomes 0.
float SoundManager::StoredVolume(const char* key, float defaultValue) {
    Prefs& prefs = Prefs::Current();
    auto type = prefs.TypeOf(key);
    if (type && *type == PrefType::Int) {
        // A whole number is a volume too (1 = full); keep it as the float the sliders write.
        prefs.SetFloat(key, static_cast<float>(prefs.GetInt(key)));
    } else if (type && *type != PrefType::Float) {
        Log::Warning("Stored '{}' is not a volume; reset to {}", key, defaultValue);
        prefs.SetFloat(key, defaultValue);
    } else if (!type) {
        prefs.SetFloat(key, defaultValue);
    }
    float v = prefs.GetFloat(key, defaultValue);
    // The negated range test also catches NaN, for which both comparisons are false; having no
    // nearer bound, it gets the default.
    if (!(v >= 0 && v <= 1)) {
        const float repaired = std::isnan(v) ? defaultValue : (v < 0 ? 0.0f : 1.0f);
        Log::Warning("Stored '{}' = {} is outside 0 to 1; repaired to {}", key, v, repaired);
        v = repaired;
        prefs.SetFloat(key, v);
    }
    return v;
}

void SoundManager::Start() {
    LoadVolumes();
}

void SoundManager::LoadVolumes() {
    const float music = StoredVolume("music", kDefaultMusicVolume);
    if (musicSource) musicSource->SetVolume(music);
    if (musicSlider) musicSlider->SetValueWithoutNotify(music);
    const float sounds = StoredVolume("sounds", kDefaultSoundsVolume);
    if (soundSource) soundSource->SetVolume(sounds);
    if (soundsSlider) soundsSlider->SetValueWithoutNotify(sounds);
}

// The argument names a field, not a clip, so it is resolved against the published manager at the
// moment of the call.
void SoundManager::Play(Clip SoundManager::*clip) {
    if (SoundManager* sound = core::Reach(instance, "sound manager")) sound->PlaySoundOnce(sound->*clip);
}

std::function<void()> SoundManager::WithClick(std::function<void()> action) {
    // The returned function owns the action; an empty one leaves just the click.
    return [action = std::move(action)] {
        Play(&SoundManager::uiClick);
        if (action) action();
    };
}

void SoundManager::PlaySoundOnce(const Clip& clip) {
    if (!soundSource) {
        Log::Warning("SoundManager has no effects output; a sound was skipped");
        return;
    }
    soundSource->PlayOneShot(clip);
}

void SoundManager::MusicValue() {
    if (!musicSlider) return;
    const float v = musicSlider->Value();
    if (musicSource) musicSource->SetVolume(v);
    Prefs::Current().SetFloat("music", v);
}

void SoundManager::SoundsValue() {
    if (!soundsSlider) return;
    const float v = soundsSlider->Value();
    if (soundSource) soundSource->SetVolume(v);
    Prefs::Current().SetFloat("sounds", v);
}

void SoundManager::TakeClipsFrom(const AudioSystem& audio) {
    struct Named {
        const char* name;
        Clip* field;
    };
    const Named named[] = {
        {"grab", &grab},
        {"trash", &trash},
        {"trow", &trow},
        {"open", &open},
        {"close", &close},
        {"shopOpen", &shopOpen},
        {"customerEnterShop", &customerEnterShop},
        {"placeItem", &placeItem},
        {"dayEnd", &dayEnd},
        {"cashCounter", &cashCounter},
        {"uiClick", &uiClick},
        {"currencyPlace", &currencyPlace},
        {"coinPlace", &coinPlace},
        {"cardMachine", &cardMachine},
        {"itemScan", &itemScan},
        {"cashTray", &cashTray},
        {"itemDeleviry", &itemDeleviry},
        {"levelUp", &levelUp},
        {"setPrice", &setPrice},
        {"nahMale", &nahMale},
        {"nahFemale", &nahFemale},
        {"yayMale", &yayMale},
        {"yayFemale", &yayFemale},
    };
    for (const Named& n : named) *n.field = audio.Clip(n.name);
    // Emptied first, so that a second call replaces the lists instead of appending to them.
    hmmMale.clear();
    hmmFemale.clear();
    // Counts from 1 up to the first missing name: with hmmMale1, hmmMale2 and hmmMale4 present,
    // the list gets two clips.
    for (int i = 1; audio.HasClip("hmmMale" + std::to_string(i)); ++i)
        hmmMale.push_back(audio.Clip("hmmMale" + std::to_string(i)));
    for (int i = 1; audio.HasClip("hmmFemale" + std::to_string(i)); ++i)
        hmmFemale.push_back(audio.Clip("hmmFemale" + std::to_string(i)));
}

}  // namespace presentation

/*
 * Sets up a scene's sound in one pass: missing clips are added to the audio system, a SoundManager
 * object gets three child outputs, and the scene context is pointed at it. Vibration gets an
 * object of its own.
 */
#include "presentation/SoundBuilder.h"

#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "presentation/GameSounds.h"
#include "presentation/SoundManager.h"
#include "presentation/Vibration.h"
#include "startup/SceneContext.h"

namespace presentation {

using namespace platform;

void SoundBuilder::Build(startup::SceneContext& scene) {
    AudioSystem& audio = AudioSystem::Of(scene.engine);
    GameSounds::AddTo(audio);
    GameObject& root = scene.engine.CreateObject("SoundManager");
    auto& sound = root.AddComponent<SoundManager>();
    auto output = [&](const char* name, const char* clip, bool loop) -> AudioSource& {
        auto& source = scene.engine.CreateObject(name, &root).AddComponent<AudioSource>();
        if (clip) source.clip = audio.Clip(clip);
        source.loop = loop;
        // Looping outputs also start by themselves; the effects output has no clip of its own and
        // waits for PlayOneShot.
        source.playOnAwake = loop;
        return source;
    };
    sound.ambiues = &output("Ambience", "ambience", true);
    sound.musicSource = &output("Music", "music", true);
    sound.soundSource = &output("Sounds", nullptr, false);
    sound.TakeClipsFrom(audio);
    scene.sound = &sound;
    scene.engine.CreateObject("Vibration").AddComponent<Vibration>();
}

}  // namespace presentation

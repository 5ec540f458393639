/*
 * Synthesises the game's effects, murmurs, music and ambience from tones and noise instead of
 * loading recordings. A table pairs each clip name with a function that produces its samples only
 * when called. Names lists the table's keys, and AddTo renders the clips the audio system does not
 * have yet. The small helpers fix the character of a sound, while AudioClip does the generating,
 * mixing and joining.
 */
#include "presentation/GameSounds.h"

#include <functional>
#include <utility>

#include "platform/AudioClip.h"
#include "platform/AudioSystem.h"

namespace presentation {

using platform::AudioClip;
using Samples = std::vector<float>;

namespace {

Samples Blip(float hz, float seconds, float level = 0.4f) {
    // The same frequency at both ends keeps the pitch steady, where Glide passes two different
    // ones.
    return AudioClip::Tone(hz, hz, seconds, level, 18);
}
Samples Glide(float from, float to, float seconds, float level = 0.35f) {
    return AudioClip::Tone(from, to, seconds, level, 4);
}
Samples Thud(float seconds, unsigned seed) {
    return AudioClip::Noise(seconds, 0.5f, 14, 0.9f, seed);
}
Samples Hiss(float seconds, unsigned seed) {
    return AudioClip::Noise(seconds, 0.3f, 10, 0.3f, seed);
}
// Notes start one step apart but ring for two and a half, so they overlap. With three notes and a
// step of 0.12, they start at 0, 0.12 and 0.24 seconds, last 0.3 each, and the chime ends at 0.54.
Samples Chime(std::initializer_list<float> notes, float step, float level = 0.3f) {
    Samples out;
    float at = 0;
    for (float hz : notes) {
        out = AudioClip::Mix(std::move(out), AudioClip::Tone(hz, hz, step * 2.5f, level, 5), at);
        at += step;
    }
    return out;
}
// A voice-like murmur: a low glide with a little breath on top.
Samples Voice(float from, float to, float seconds, unsigned seed) {
    // Both parts start at offset 0 and have the same length, so the breath never outlasts the
    // tone.
    return AudioClip::Mix(AudioClip::Tone(from, to, seconds, 0.35f, 2),
                          AudioClip::Noise(seconds, 0.05f, 2, 0.6f, seed), 0);
}
// Eight seconds of a quiet arpeggio in C major, looped under the game.
Samples Music() {
    const float notes[] = {261.6f, 329.6f, 392.0f, 523.3f, 440.0f, 392.0f, 329.6f, 293.7f};
    Samples out;
    // Notes start every 0.25 seconds, so 4 bars of 8 fill 32 x 0.25 = 8 seconds. Each lasts 0.45
    // and rings into the next.
    for (int bar = 0; bar < 4; ++bar)
        for (int i = 0; i < 8; ++i)
            out = AudioClip::Mix(std::move(out), AudioClip::Tone(notes[i], notes[i], 0.45f, 0.12f, 3),
                                 static_cast<float>(bar * 8 + i) * 0.25f);
    // The last note starts at 7.75 seconds and would ring until 8.2; cutting at exactly eight
    // keeps the loop on the beat.
    out.resize(static_cast<size_t>(8.0f * AudioClip::kDefaultSampleRate), 0.0f);
    return out;
}

// The names are lookup keys, used exactly as spelt here. Every noise in the table has its own
// seed, 1 to 18, so a new one can continue from 19. The table is built once, but a recipe renders
// afresh on each call.
const std::vector<std::pair<std::string, std::function<Samples()>>>& Recipes() {
    static const std::vector<std::pair<std::string, std::function<Samples()>>> kRecipes = {
        {"grab", [] { return Glide(300, 520, 0.08f); }},
        {"trash", [] { return AudioClip::Then(Thud(0.12f, 1), Hiss(0.15f, 2)); }},
        {"trow", [] { return Glide(600, 200, 0.25f, 0.25f); }},
        {"open", [] { return AudioClip::Then(Hiss(0.1f, 3), Blip(660, 0.08f)); }},
        {"close", [] { return AudioClip::Then(Blip(440, 0.06f), Thud(0.1f, 4)); }},
        {"shopOpen",
         [] {
             return Chime({523.3f, 659.3f, 784.0f}, 0.12f);
         }},
        {"customerEnterShop",
         [] {
             return Chime({880.0f, 659.3f}, 0.18f, 0.25f);
         }},
        {"placeItem", [] { return Thud(0.08f, 5); }},
        {"dayEnd",
         [] {
             return Chime({784.0f, 659.3f, 523.3f, 392.0f}, 0.2f);
         }},
        {"cashCounter", [] { return AudioClip::Then(Blip(1200, 0.05f), Blip(1500, 0.08f)); }},
        {"uiClick", [] { return Blip(1000, 0.03f, 0.3f); }},
        {"currencyPlace", [] { return Hiss(0.07f, 6); }},
        {"coinPlace", [] { return Blip(2200, 0.06f, 0.3f); }},
        {"cardMachine", [] { return AudioClip::Then(Blip(1800, 0.07f), Blip(1800, 0.07f)); }},
        {"itemScan", [] { return Blip(1760, 0.09f, 0.3f); }},
        {"cashTray", [] { return AudioClip::Then(Thud(0.1f, 7), Blip(2600, 0.1f, 0.2f)); }},
        {"itemDeleviry", [] { return AudioClip::Then(Thud(0.15f, 8), Thud(0.15f, 9)); }},
        {"levelUp",
         [] {
             return Chime({523.3f, 659.3f, 784.0f, 1046.5f}, 0.1f);
         }},
        {"setPrice",
         [] {
             return Chime({987.8f, 1318.5f}, 0.06f, 0.25f);
         }},
        {"hmmMale1", [] { return Voice(120, 105, 0.5f, 10); }},
        {"hmmMale2", [] { return Voice(110, 130, 0.45f, 11); }},
        {"hmmFemale1", [] { return Voice(230, 205, 0.5f, 12); }},
        {"hmmFemale2", [] { return Voice(215, 250, 0.45f, 13); }},
        {"nahMale", [] { return Voice(140, 95, 0.35f, 14); }},
        {"nahFemale", [] { return Voice(260, 190, 0.35f, 15); }},
        {"yayMale", [] { return Voice(130, 210, 0.35f, 16); }},
        {"yayFemale", [] { return Voice(250, 400, 0.35f, 17); }},
        {"music", [] { return Music(); }},
        {"ambience", [] { return AudioClip::Noise(4.0f, 0.05f, 0, 0.95f, 18); }},
    };
    return kRecipes;
}

}  // namespace

const std::vector<std::string>& GameSounds::Names() {
    // The lambda runs once, on the first call, so the returned reference stays valid and later
    // calls cost nothing more.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const auto& r : Recipes()) names.push_back(r.first);
        return names;
    }();
    return kNames;
}

void GameSounds::AddTo(platform::AudioSystem& audio) {
    // A clip already present under a name is kept and its recipe is not even run, so a sound added
    // beforehand takes precedence over the synthesised one.
    for (const auto& [name, recipe] : Recipes())
        if (!audio.HasClip(name)) audio.AddClip(AudioClip::Create(name, recipe()));
}

}  // namespace presentation

#pragma once
// A sound: mono samples in -1..1 at a sample rate. The game's own clips are made here from
// simple recipes (tones, sweeps, noise bursts) when the game starts, so the project ships no
// recorded audio.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 22050;

    // Refuses (logs, returns null) an empty name, a rate below 1 or samples that are not finite.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int sampleRate = kDefaultSampleRate);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    size_t SampleCount() const { return samples_.size(); }
    // Seconds.
    float Length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

    // ---- recipes (samples at kDefaultSampleRate) ----
    // A sine tone gliding from one frequency to another, with a short attack and an
    // exponential decay (decay 0 holds the level).
    static std::vector<float> Tone(float fromHz, float toHz, float seconds, float level, float decay = 6.0f);
    // White noise with the same envelope; lowPass 0..1 smooths it (0 raw, near 1 a rumble).
    static std::vector<float> Noise(float seconds, float level, float decay, float lowPass, unsigned seed);
    // b after a, or mixed over a from offsetSeconds on.
    static std::vector<float> Then(std::vector<float> a, const std::vector<float>& b);
    static std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, float offsetSeconds);

private:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace platform

/*
 * Makes sound clips and computes their samples. Tone and Noise each generate a buffer shaped by
 * the same envelope, Then and Mix combine buffers, and Create checks the result and wraps it in a
 * clip. The recipes keep no state between calls, so equal arguments give equal samples.
 */
#include "platform/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/Log.h"

namespace platform {

namespace {
constexpr float kRate = static_cast<float>(AudioClip::kDefaultSampleRate);

float Envelope(float t, float seconds, float decay) {
    // Attack is 5 ms and release 10 ms, but at most 10% and 20% of the length, so they cannot
    // overlap. A 0.02 s sound gets 2 ms and 4 ms.
    const float attack = std::min(0.005f, seconds * 0.1f);
    float level = t < attack ? t / attack : 1.0f;
    if (decay > 0) level *= std::exp(-decay * t);
    // A short fade at the end keeps the clip from clicking when it stops.
    const float release = std::min(0.01f, seconds * 0.2f);
    if (t > seconds - release) level *= std::max(0.0f, (seconds - t) / release);
    return level;
}

size_t SamplesFor(float seconds) {
    // Rounds down, and negative lengths give 0: 0.0001 s is 2.205 samples, so 2.
    return static_cast<size_t>(std::max(0.0f, seconds) * kRate);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    if (name.empty() || sampleRate < 1) {
        Log::Error("Audio clip '{}' refused: it needs a name and a sample rate of at least 1", name);
        return nullptr;
    }
    for (float s : samples)
        if (!std::isfinite(s)) {
            Log::Error("Audio clip '{}' refused: its samples are not all numbers", name);
            return nullptr;
        }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), sampleRate));
}

std::vector<float> AudioClip::Tone(float fromHz, float toHz, float seconds, float level, float decay) {
    std::vector<float> out(SamplesFor(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = fromHz + (toHz - fromHz) * (t / std::max(seconds, 1e-6f));
        // Summing the phase step by step keeps the wave continuous while the frequency glides.
        // From 400 to 800 Hz over 1 s, the step at 0.5 s uses 600 Hz.
        phase += 2.0 * std::numbers::pi * f / kRate;
        out[i] = level * Envelope(t, seconds, decay) * static_cast<float>(std::sin(phase));
    }
    return out;
}

std::vector<float> AudioClip::Noise(float seconds, float level, float decay, float lowPass, unsigned seed) {
    std::vector<float> out(SamplesFor(seconds));
    // The xorshift steps below would stay at 0 forever from a zero state, so seed 0 acts as seed
    // 1.
    uint32_t state = seed ? seed : 1u;
    float smooth = 0;
    // At 1 the new noise would have no weight and the output would stay silent, hence the cap at
    // 0.99.
    const float keep = std::clamp(lowPass, 0.0f, 0.99f);
    for (size_t i = 0; i < out.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f;
        smooth = smooth * keep + white * (1.0f - keep);
        out[i] = level * Envelope(static_cast<float>(i) / kRate, seconds, decay) * smooth;
    }
    return out;
}

std::vector<float> AudioClip::Then(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<float> AudioClip::Mix(std::vector<float> a, const std::vector<float>& b, float offsetSeconds) {
    const size_t offset = SamplesFor(offsetSeconds);
    // Pads a with silence when b ends later; a longer a keeps its tail. Sums are clamped, so 0.7 +
    // 0.6 becomes 1.
    if (a.size() < offset + b.size()) a.resize(offset + b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[offset + i] = std::clamp(a[offset + i] + b[i], -1.0f, 1.0f);
    return a;
}

}  // namespace platform

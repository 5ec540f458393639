#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

namespace platform {
namespace {

// mt19937_64's output for a given seed is fixed by the C++ standard, which is what makes seeded
// runs portable. The lock matters only for the ad worker thread; the main thread never waits.
struct Stream {
    std::mutex mutex;
    std::mt19937_64 engine;
    std::uint64_t seed = 0;
    bool seeded = false;
};

Stream& TheStream() {
    static Stream stream;
    return stream;
}

std::uint64_t Draw() {
    Stream& s = TheStream();
    std::lock_guard lock(s.mutex);
    if (!s.seeded) {
        std::random_device device;
        s.seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
        s.engine.seed(s.seed);
        s.seeded = true;
    }
    return s.engine();
}

constexpr std::uint64_t kUnitSteps = (std::uint64_t{1} << 24) - 1;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Stream& s = TheStream();
    std::lock_guard lock(s.mutex);
    s.engine.seed(seed);
    s.seed = seed;
    s.seeded = true;
}

std::uint64_t Random::CurrentSeed() {
    Stream& s = TheStream();
    {
        std::lock_guard lock(s.mutex);
        if (s.seeded) return s.seed;
    }
    Draw();  // seeds the stream from the OS
    std::lock_guard lock(s.mutex);
    return s.seed;
}

std::uint64_t Random::NextUInt64() {
    return Draw();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Draws below 2^64 mod span would make the low residues more likely; rejecting them keeps
    // every value equally likely and costs a second draw with probability below 2^-32.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t r = Draw();
    while (r < threshold) r = Draw();
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly, and dividing by 2^24 - 1 (not 2^24) reaches 1.
    const std::uint64_t r = Draw() >> 40;
    return static_cast<float>(static_cast<double>(r) / static_cast<double>(kUnitSteps));
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max) || min == max) return min;
    const double t = static_cast<double>(Value());
    // Double arithmetic keeps max - min from overflowing for bounds near the float limits.
    const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    const float lo = std::min(min, max), hi = std::max(min, max);
    return std::clamp(static_cast<float>(v), lo, hi);
}

}  // namespace platform

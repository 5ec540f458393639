#pragma once
// A random stream of its own, for a service whose draws must not shift the game's stream
// (platform/Random.h): the same seed gives the same draws everywhere (SplitMix64, mapped here
// rather than through the standard library's distributions).
#include <cstdint>

namespace platform {

class RandomStream {
public:
    // Streams made from one seed with different salts are unrelated.
    explicit RandomStream(std::uint64_t seed, std::uint64_t salt = 0) : state_(seed ^ (salt * 0x9E3779B97F4A7C15ull)) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1), in steps of 2^-53.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // True with the given chance (0 never, 1 always).
    bool Chance(double p) { return p >= 1 || (p > 0 && Unit() < p); }
    // [min, max]; min when the range is empty.
    double Between(double min, double max) { return max > min ? min + (max - min) * Unit() : min; }

private:
    std::uint64_t state_;
};

}  // namespace platform

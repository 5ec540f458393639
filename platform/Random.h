#pragma once
// The game's one random stream. Seeding it makes a run repeatable: the same seed gives the same
// draws on every platform and standard library, because the ranges are mapped here instead of
// through std::uniform_*_distribution, whose output differs between library vendors.
#include <cstdint>

namespace platform {

class Random {
public:
    // Restarts the stream. Until the first call the stream is seeded from the OS at first use.
    static void Seed(std::uint64_t seed);

    // Integer in [min, max): the upper bound is never returned. Returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included. Returns min when the bounds are equal or not finite;
    // with max < min the result lies in [max, min].
    static float Range(float min, float max);
    // Float in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    static float Value();

    // The seed the stream was last started from (the OS's when it was never seeded), for the
    // streams of their own (RandomStream) that must repeat with the game's seed.
    static std::uint64_t CurrentSeed();

    // The raw 64-bit draw every mapping above is built on.
    static std::uint64_t NextUInt64();
};

}  // namespace platform

#pragma once
// Small values shared by the navigation files: Detour's float triples, tuning values made safe
// to use, and how many corners a straight path is read with.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Math.h"

namespace platform {

inline constexpr int kMaxCorners = 256;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Vec {
    float v[3];
    Vec() : v{0, 0, 0} {}
    explicit Vec(Vector3 p) : v{p.x, p.y, p.z} {}
    Vector3 ToVector() const { return {v[0], v[1], v[2]}; }
};

inline Vector3 FromFloats(const float* f) {
    return {f[0], f[1], f[2]};
}

inline float Sanitize(float value, float lo, float fallback) {
    if (!std::isfinite(value)) return fallback;
    return std::max(value, lo);
}

}  // namespace platform

/*
 * Stores a box as centre and half-size and derives its corners on demand; tests and growth work on
 * those corners.
 */
#pragma once
// An axis-aligned box in world space, as colliders and renderers report their extent.
#include <algorithm>

#include "platform/Math.h"

namespace platform {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    constexpr Bounds() = default;
    // Takes the full size, not the half: a size of 4 on an axis gives an extent of 2.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }

    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        // Boxes must overlap on all three axes; touching faces count.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Moves the centre as well as the extents: x from 0 to 2 grown to 5 gives centre 2.5, extent
    // 2.5.
    void Encapsulate(Vector3 p) {
        Vector3 lo = Min(), hi = Max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    void Encapsulate(const Bounds& o) {
        // Two opposite corners are enough to cover the whole axis-aligned box.
        Encapsulate(o.Min());
        Encapsulate(o.Max());
    }
};

}  // namespace platform

/*
 * Turns a box's centre and size into a world-unit shape for its object's scale, or gives the
 * reason none can be built. ShapeInputs must list every field Describe reads, or a change to an
 * unlisted one would go unnoticed.
 */
#include "platform/BoxCollider.h"

#include <cmath>

#include <fmt/format.h>

namespace platform {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

int BoxCollider::ShapeInputs(uint32_t* bits) const {
    bits[0] = BitsOf(center.x);
    bits[1] = BitsOf(center.y);
    bits[2] = BitsOf(center.z);
    bits[3] = BitsOf(size.x);
    bits[4] = BitsOf(size.y);
    bits[5] = BitsOf(size.z);
    return 6;
}

bool BoxCollider::Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const {
    // NaN passes the <= 0 tests, hence the separate finiteness check.
    if (!Finite(size) || size.x <= 0 || size.y <= 0 || size.z <= 0) {
        problem = fmt::format("box collider size ({}, {}, {}) must be above zero on every axis", size.x,
                              size.y, size.z);
        return false;
    }
    if (!Finite(center) || !Finite(lossyScale)) {
        problem = "box collider centre or object scale is not a number";
        return false;
    }
    // Mirrored objects have negative scale: size 2 at scale -3 gives half extent 3.
    Vector3 half{std::fabs(size.x * lossyScale.x) * 0.5f, std::fabs(size.y * lossyScale.y) * 0.5f,
                 std::fabs(size.z * lossyScale.z) * 0.5f};
    // Catches a zero scale, which the size check cannot see.
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) {
        problem = "box collider is scaled to nothing";
        return false;
    }
    shape.kind = ColliderShape::Kind::Box;
    shape.center = platform::Scale(center, lossyScale);
    shape.halfExtents = half;
    return true;
}

}  // namespace platform

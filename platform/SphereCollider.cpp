/*
 * Turns a ball's centre and radius into a scaled shape, or refuses with a reason, and lists the
 * raw numbers that shape depends on.
 */
#include "platform/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace platform {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// A field that Describe starts to read must be added here too; bits needs room for four values.
int SphereCollider::ShapeInputs(uint32_t* bits) const {
    bits[0] = BitsOf(center.x);
    bits[1] = BitsOf(center.y);
    bits[2] = BitsOf(center.z);
    bits[3] = BitsOf(radius);
    return 4;
}

bool SphereCollider::Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const {
    if (!std::isfinite(radius) || radius <= 0) {
        problem = fmt::format("sphere collider radius {} must be above zero", radius);
        return false;
    }
    if (!Finite(center) || !Finite(lossyScale)) {
        problem = "sphere collider centre or object scale is not a number";
        return false;
    }
    // Absolute values keep a mirrored object's radius positive: scale (1, -3, 2) with radius 0.5
    // gives 1.5.
    float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
    // One flat axis still passes; the product is zero only when all three are, or when it
    // underflows.
    if (scale * radius <= 0) {
        problem = "sphere collider is scaled to nothing";
        return false;
    }
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = platform::Scale(center, lossyScale);
    shape.radius = radius * scale;
    return true;
}

}  // namespace platform

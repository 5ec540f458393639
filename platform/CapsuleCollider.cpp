/*
 * Turns a capsule's fields into world units for its object's scale, or gives the reason it cannot.
 * Describe checks the fields before using them, since the axis lookups rely on direction being 0
 * to 2.
 */
#include "platform/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace platform {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Any axis other than 0 or 1 reads z.
float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}  // namespace

int CapsuleCollider::ShapeInputs(uint32_t* bits) const {
    bits[0] = BitsOf(center.x);
    bits[1] = BitsOf(center.y);
    bits[2] = BitsOf(center.z);
    bits[3] = BitsOf(radius);
    bits[4] = BitsOf(height);
    bits[5] = BitsOf(direction);
    return 6;
}

bool CapsuleCollider::Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const {
    if (!std::isfinite(radius) || radius <= 0 || !std::isfinite(height) || height <= 0) {
        problem =
            fmt::format("capsule collider radius {} and height {} must both be above zero", radius, height);
        return false;
    }
    if (direction < 0 || direction > 2) {
        problem = fmt::format("capsule collider direction {} must be 0 (x), 1 (y) or 2 (z)", direction);
        return false;
    }
    if (!Finite(center) || !Finite(lossyScale)) {
        problem = "capsule collider centre or object scale is not a number";
        return false;
    }
    Vector3 s{std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
    // The round section takes the larger of the two scales across the axis.
    float across = std::max(Axis(s, (direction + 1) % 3), Axis(s, (direction + 2) % 3));
    // With direction 1 and scale (2, 3, 4), the axes across are z and x, so across is 4 and radius
    // 0.5 becomes 2.
    float r = radius * across;
    // Height never drops below the two caps: here 2 * 3 = 6 beats 2 * 2 = 4.
    float h = std::max(height * Axis(s, direction), 2 * r);
    // A zero scale along the axis alone still passes, leaving a ball.
    if (r <= 0 || h <= 0) {
        problem = "capsule collider is scaled to nothing";
        return false;
    }
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = platform::Scale(center, lossyScale);
    shape.radius = r;
    shape.height = h;
    shape.axis = direction;
    return true;
}

}  // namespace platform

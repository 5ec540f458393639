/*
 * Holds the longer quaternion routines: building a rotation from a direction, reading Euler angles
 * back, blending and measuring. They expect unit quaternions, and those that return one normalise
 * it to shed rounding error.
 */
#include "platform/Math.h"

namespace platform {

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return {};
    // This cross product vanishes when forward is parallel to up. Looking straight up with the
    // default up then takes the fallback below, which gives r = (-1, 0, 0).
    Vector3 r = Cross(up, f).Normalized();
    if (r.SqrMagnitude() < 1e-12f) r = Cross(Vector3::Forward(), f).Normalized();
    Vector3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f converted to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component that is large for its case, keeping s well away from
    // zero. A half turn to face (0, 0, -1) has trace -1 and m11 = 1, so s = 4 and q = (0, 1, 0,
    // 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Y * X * Z composition.
    float sinX = 2 * (w * x - y * z);
    // Rounding can push the value just past 1, where asin returns NaN.
    sinX = mathf::Clamp(sinX, -1, 1);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    } else {
        // Near a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so the whole
        // turn is given to yaw.
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * kRad2Deg, 360.0f);
        if (d < 0) d += 360.0f;
        return d >= 359.9999f ? 0.0f : d;  // float noise just below zero
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one side picks the shorter arc.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Almost equal rotations would divide by a sine near zero below, so they are blended linearly.
    if (cosTheta > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    // The weights stay valid outside [0, 1], so eases that overshoot turn past the target.
    float theta = std::acos(std::min(cosTheta, 1.0f)), s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, mathf::Clamp01(t));
}

float Angle(Quaternion a, Quaternion b) {
    // The dot product is the cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

}  // namespace platform

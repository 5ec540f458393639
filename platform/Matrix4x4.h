#pragma once
// A 4×4 transform for cameras and renderers. Column-major storage (m[column][row]) so a
// renderer can hand it to a shader unchanged. Points are column vectors: M * p.
#include "platform/Math.h"

namespace platform {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Matrix4x4 Identity() { return {}; }
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // World to view for an eye at position looking along rotation * forward. View space keeps
    // the world's handedness: x right, y up, z into the screen.
    static Matrix4x4 View(Vector3 position, Quaternion rotation);
    // View to clip space for a vertical field of view in degrees; depth maps near..far to -1..1
    // and clip w is the view-space distance ahead.
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);

    float& At(int row, int column) { return m[column][row]; }
    float At(int row, int column) const { return m[column][row]; }
    const float* Data() const { return &m[0][0]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;   // with the perspective divide
    Vector3 MultiplyVector(Vector3 v) const;  // no translation
    // General inverse; a singular matrix gives the identity.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
};

}  // namespace platform

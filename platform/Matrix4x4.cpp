/*
 * Builds and combines 4×4 transforms for placing objects, cameras and projection. TRS, View and
 * Perspective each fill a fresh matrix, which starts as the identity, so they write only the cells
 * that differ or that they want to be sure of. Since points are column vectors, the rightmost
 * factor of a product acts first: Perspective * View * TRS takes an object's point to clip space.
 * The matrix-by-vector operator does the arithmetic for both points and directions, which differ
 * only in the w they feed it.
 */
#include "platform/Matrix4x4.h"

#include <cmath>
#include <cstring>

namespace platform {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r;
    // Each column is where one local axis lands: the rotated unit axis, stretched by its own
    // scale. Scaling after the rotation but along the rotated axis equals scaling first in local
    // space.
    Vector3 columns[3] = {rotation * Vector3::Right() * scale.x, rotation * Vector3::Up() * scale.y,
                          rotation * Vector3::Forward() * scale.z};
    for (int c = 0; c < 3; ++c) {
        r.m[c][0] = columns[c].x;
        r.m[c][1] = columns[c].y;
        r.m[c][2] = columns[c].z;
        r.m[c][3] = 0;
    }
    r.m[3][0] = position.x;
    r.m[3][1] = position.y;
    r.m[3][2] = position.z;
    r.m[3][3] = 1;
    return r;
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
    // The inverse of a rigid transform: transposed rotation, rotated negative translation.
    Quaternion inv = rotation.Normalized().Inverse();
    // The position can't go in here, because TRS would store it unrotated. The eye offset has to
    // be turned into view axes first: inv * p + inv * (-position) equals inv * (p - position).
    // With no rotation and the eye at (0, 0, -10), t is (0, 0, 10), so the world origin lies 10
    // ahead.
    Matrix4x4 r = TRS(Vector3::Zero(), inv, Vector3::One());
    Vector3 t = inv * (-position);
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// Needs an angle strictly between 0 and 180, a nonzero aspect and different near and far
// distances, as each ends up in a divisor. At 90 degrees f is 1; an aspect of 2 then halves x.
Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    Matrix4x4 r;
    float f = 1.0f / std::tan(fieldOfViewDegrees * kDeg2Rad * 0.5f);
    float depth = farPlane - nearPlane;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // View z points into the screen, so clip w = +z and depth grows with z.
    r.m[2][2] = (farPlane + nearPlane) / depth;
    r.m[2][3] = 1;
    // With near 1 and far 3 the two depth terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z
    // = 3 gives (6 - 3) / 3 = 1.
    r.m[3][2] = -2.0f * farPlane * nearPlane / depth;
    // Clears the identity's 1, which would otherwise add itself to clip w.
    r.m[3][3] = 0;
    return r;
}

// Column c of the result is this matrix applied to column c of o, so o acts first. The sum goes
// into a separate matrix, so multiplying a matrix by itself works.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    auto row = [&](int i) { return m[0][i] * v.x + m[1][i] * v.y + m[2][i] * v.z + m[3][i] * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    // A w near zero has no finite projection, so the point is left undivided. The sign of w is
    // kept: behind a perspective eye w is negative, and x and y come out flipped.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // With w = 0 the translation column drops out. Rotation and scale still apply, so the length
    // can change.
    Vector4 r = *this * Vector4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion on the flat column-major array.
    float a[16];
    std::memcpy(a, m, sizeof a);
    float inv[16];
    // inv collects the signed cofactors already transposed, so dividing by the determinant is all
    // that remains. Transposing and inverting can be swapped, so the same formulas hold for either
    // storage order as long as input and output share it.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Column 0 of the matrix times row 0 of the cofactor result gives the determinant. For a
    // uniform scale of 2 it is 8 and inv[0] is 4, giving 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so tiny scales count as singular too: a uniform 1e-7 has a
    // determinant of about 1e-21.
    if (std::fabs(det) < 1e-20f) return Identity();
    for (float& v : inv) v /= det;
    Matrix4x4 r;
    std::memcpy(r.m, inv, sizeof inv);
    return r;
}

}  // namespace platform

/*
 * Checks Euler conversion, look rotation and slerp by turning the forward axis or comparing
 * angles, always within a tolerance because the results are rounded floats.
 */
#include "platform/Math.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathTest, EulerRoundTripsAndRotatesAxes) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    // Positive pitch tips forward downwards, so 90 degrees about x gives -y.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(30, 45, 0).EulerAngles(), {30, 45, 0});
    // 350 has to come back as 350, not as the equivalent -10.
    ExpectNear(Quaternion::Euler(350, 10, 0).EulerAngles(), {350, 10, 0});
}

TEST(MathTest, LookRotationFacesTarget) {
    Vector3 dir = Vector3{1, 0, 1}.Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::Forward(), dir);
    ExpectNear(Quaternion::LookRotation({0, 0, -1}) * Vector3::Forward(), {0, 0, -1});
}

TEST(MathTest, SlerpHalfway) {
    Quaternion q = Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Angle(q, Quaternion::Euler(0, 45, 0)), 0, 0.1f);
}

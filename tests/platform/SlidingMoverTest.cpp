// Walking into a table at a slant or at its corner keeps the player moving along it, and never
// into it; walking straight at it stops at the keep-off distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/PhysicsWorld.h"
#include "platform/SlidingMover.h"

using namespace platform;

namespace {

constexpr float kWalk = 2.5f / 60;  // a frame's step at full stick
constexpr int kFrames = 90;         // 1.5 s
// The table: 1.6 m long (x), 0.8 m deep (z), standing on the origin.
constexpr float kHalfX = 0.8f, kHalfZ = 0.4f;

// How far outside the table's footprint a point is (negative inside).
float Clearance(Vector3 p) {
    const float dx = std::abs(p.x) - kHalfX, dz = std::abs(p.z) - kHalfZ;
    if (dx > 0 && dz > 0) return std::sqrt(dx * dx + dz * dz);
    return std::max(dx, dz);
}

struct Walk {
    const char* what;
    Vector3 start;
    Vector3 heading;
    float minTravel;  // metres covered in the 1.5 s
};

class SlidingMoverTest : public ::testing::TestWithParam<Walk> {};

TEST_P(SlidingMoverTest, KeepsMovingAlongTheTableAndNeverIntoIt) {
    const Walk& walk = GetParam();
    Engine engine;
    PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>();
    engine.CreateObject("DeliveryTable").AddComponent<BoxCollider>(Vector3{0, 0.4f, 0},
                                                                   Vector3{2 * kHalfX, 0.8f, 2 * kHalfZ});
    GameObject& body = engine.CreateObject("Player");
    body.SetPosition(walk.start);
    physics.SyncTransforms();
    const SlidingMover mover{LayerMask::Everything()};
    const Vector3 step = walk.heading.Normalized() * kWalk;
    float travel = 0, closest = Clearance(walk.start);
    for (int i = 0; i < kFrames; ++i) {
        const Vector3 before = body.Position();
        mover(body, step);
        travel += (body.Position() - before).Magnitude();
        closest = std::min(closest, Clearance(body.Position()));
        EXPECT_FLOAT_EQ(body.Position().y, 0) << walk.what;
    }
    EXPECT_GE(travel, walk.minTravel) << walk.what << ": stuck at " << body.Position().x << ", " << body.Position().z;
    EXPECT_GT(closest, 0.2f) << walk.what << ": walked into the table";
}

INSTANTIATE_TEST_SUITE_P(
    Walks, SlidingMoverTest,
    ::testing::Values(
        // At 45 degrees into the long side: the step along the side is kept.
        Walk{"slant into the side", {-0.5f, 0, -1.2f}, {1, 0, 1}, 1.4f},
        // Past the corner, close enough to catch it: round it along the long side.
        Walk{"catching the corner", {-1.6f, 0, -1.3f}, {1, 0, 0.8f}, 1.4f},
        // From the other side, along the table's end into the far corner.
        Walk{"slant into the end", {1.8f, 0, 0.9f}, {-1, 0, -0.6f}, 1.4f},
        // The walking map runs a little inside the keep-off distance: from beside the corner,
        // nearer than that, turning round it towards the table's end.
        Walk{"round the corner from near it", {-0.86f, 0, -0.63f}, {-0.53f, 0, 0.85f}, 1.4f}));

TEST(SlidingMover, StraightAtTheTableStopsAtTheKeepOffDistance) {
    Engine engine;
    PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>();
    engine.CreateObject("DeliveryTable").AddComponent<BoxCollider>(Vector3{0, 0.4f, 0},
                                                                   Vector3{2 * kHalfX, 0.8f, 2 * kHalfZ});
    GameObject& body = engine.CreateObject("Player");
    body.SetPosition({0, 0, -1.5f});
    physics.SyncTransforms();
    const SlidingMover mover{LayerMask::Everything()};
    for (int i = 0; i < kFrames; ++i) mover(body, {0, 0, kWalk});
    EXPECT_NEAR(body.Position().z, -kHalfZ - mover.keepOff, 0.01f);
    EXPECT_NEAR(body.Position().x, 0, 1e-5f);
}

}  // namespace

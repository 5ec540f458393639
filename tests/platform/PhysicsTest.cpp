/*
 * Checks a physics world through the engine that owns it: ray queries, trigger and collision
 * calls, rigid bodies, collider bounds, screen rays, layers, and bad input. Most tests place
 * objects with the fixture's helpers, advance the engine by frames of one fixed step each, then
 * compare positions, ray hits or the text that a logging component wrote. A change to a field or a
 * transform reaches the world at the next step or sync, so tests run a frame between the change
 * and the check, while switching an object or collider off shows at once. Layer names and the
 * log's console switch are static, so tests that change them have to put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/PhysicsWorld.h"
#include "platform/Ray.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"

using namespace platform;

namespace {

// Used both as the engine's fixed step and as the length of each frame, so one frame runs one
// physics step. Tests rely on this when they count steps by counting frames: 50 frames are 50
// steps, or one second.
constexpr float kStep = 0.02f;

// Compares each axis on its own, so eps bounds the error per component and not the length of the
// difference. A failure is reported at these lines rather than at the caller, which is why
// table-driven tests add SCOPED_TRACE.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Writes every physics call it gets, as "Enter:Other", and its own end as "Destroyed", so tests
// can compare whole sequences (and see a call that came after the end).
struct PhysicsLog : Component {
    // The list is borrowed, not owned, and must outlive the component, because OnDestroy still
    // writes to it while the engine shuts down.
    explicit PhysicsLog(std::vector<std::string>* lines_) : lines(lines_) {}
    std::vector<std::string>* lines;
    void Note(const char* what, Collider& other) {
        lines->push_back(std::string(what) + ":" + other.gameObject().name);
    }
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(Collider& other) override { Note("Hit", other); }
    void OnDestroy() override { lines->push_back("Destroyed"); }
};

// A component the test put there; missing means the test itself is broken.
template <typename T>
T& Get(const GameObject& o) {
    // The lookup also accepts a base type, as in Get<Collider> on an object that holds a
    // BoxCollider. It throws because gtest's ASSERT macros work only in functions that return
    // void.
    T* t = o.GetComponent<T>();
    if (!t) throw std::logic_error("missing component on " + o.name);
    return *t;
}

// Run-length form of a call list: {"Enter:Box", "Stay:Box x3", "Exit:Box"}.
std::vector<std::string> Squash(const std::vector<std::string>& lines) {
    // i marks the start of a run and j the first line past it. For {"Enter:Box", "Stay:Box",
    // "Stay:Box"} the first run is i=0, j=1 and gives "Enter:Box"; the second is i=1, j=3 and
    // gives "Stay:Box x2". Only neighbours are folded, so the order is kept, and a Stay run that
    // was interrupted shows up as two entries.
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        while (j < lines.size() && lines[j] == lines[i]) ++j;
        out.push_back(j - i > 1 ? lines[i] + " x" + std::to_string(j - i) : lines[i]);
        i = j;
    }
    return out;
}

// gtest builds a new fixture for each test, so every test starts with its own engine, an empty
// world and empty logs.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        engine.time.fixedDeltaTime = kStep;
    }
    void TearDown() override {
        // Names given by one test would otherwise still be there for the next, where SetName
        // refuses a name that another layer already has.
        Layers::ResetNames();
        Log::SetConsole(true);
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kStep);
    }
    GameObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::One(),
                    bool trigger = false) {
        // The position is set before the collider is added, so the shape joins at its proper
        // place. The trigger flag can only be set afterwards, and the sync below carries it over,
        // so a test may cast rays right after this call without running a frame. The engine owns
        // the object, and the reference is good until the object is destroyed.
        GameObject& o = engine.CreateObject(name);
        o.localPosition = position;
        o.AddComponent<BoxCollider>(Vector3{}, size).isTrigger = trigger;
        physics.SyncTransforms();  // fields set after joining apply at the next step otherwise
        return o;
    }
    // The centre at -0.5 with a height of 1 puts the top face at y = 0, so a unit box resting on
    // it has its centre at y = 0.5.
    GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    // What the objects heard; declared before the engine, which still calls in while it shuts down.
    std::vector<std::string> volumeLog, boxLog, lines, visitorLog, pieceLog, floorLog, crateLog;
    Engine engine;
    // Initialised from engine, so it has to stay declared after it: members are built in the order
    // of their declaration.
    PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>();
};

// ---- rays ----

TEST_F(PhysicsTest, RayHitsTheClosestOfTwoBoxesFromEitherSide) {
    // The unit boxes have faces at z = 4.5, 5.5, 9.5 and 10.5. The second case shows that the
    // direction's length does not matter: with (0, 0, -2) from z = 15 the distance is still 15 -
    // 10.5 = 4.5 in world units. The third starts in the gap between the boxes, so only the far
    // one lies ahead: 9.5 - 7.5 = 2.
    Box("Near", {0, 0, 5});
    Box("Far", {0, 0, 10});
    struct Case {
        Vector3 origin, direction;
        const char* expected;
        Vector3 point, normal;
        float distance;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "Near", {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
        {{0, 0, 15}, {0, 0, -2}, "Far", {0, 0, 10.5f}, {0, 0, 1}, 4.5f},
        {{0.3f, 0.2f, 7.5f}, {0, 0, 1}, "Far", {0.3f, 0.2f, 9.5f}, {0, 0, -1}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RaycastHit hit;
        // Fatal on a miss, because the lines below read through hit.gameObject.
        ASSERT_TRUE(physics.Raycast(c.origin, c.direction, 100, LayerMask::Everything(), hit));
        EXPECT_EQ(hit.gameObject->name, c.expected);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
        // No Rigidbody was added, so a hit on a plain shape reports a null body.
        EXPECT_EQ(hit.rigidbody, nullptr);
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST_F(PhysicsTest, RayMaskLeavesOutLayersAndFollowsLayerChanges) {
    ASSERT_TRUE(Layers::SetName(8, "Shelf"));
    ASSERT_TRUE(Layers::SetName(13, "Box"));
    GameObject& shelf = Box("Shelf", {0, 0, 5});
    // The layers are changed after the shapes have joined, and no frame runs before the rays, so a
    // query must use the layer that the object has at the time of the call.
    shelf.layer = Layers::NameToLayer("Shelf");
    Box("Crate", {0, 0, 10}).layer = 13;
    struct Case {
        LayerMask mask;
        const char* expected;  // null: nothing hit
    } cases[] = {
        {LayerMask::GetMask({"Shelf", "Box"}), "Shelf"},
        {LayerMask::GetMask({"Box"}), "Crate"},
        {LayerMask::GetMask({"Shelf"}), "Shelf"},
        {LayerMask::Of(0), nullptr},
        {LayerMask::Nothing(), nullptr},
    };
    // With both layers in the mask the nearer Shelf wins; with "Box" alone the ray passes through
    // Shelf and reaches Crate behind it. Layer 0 finds nothing because both objects were moved off
    // it.
    for (const Case& c : cases) {
        RaycastHit hit;
        bool hitSomething = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask, hit);
        ASSERT_EQ(hitSomething, c.expected != nullptr) << c.mask.value;
        if (c.expected) {
            EXPECT_EQ(hit.gameObject->name, c.expected);
        }
    }
    // The game moves objects between layers at run time (a unit placed on a shelf).
    shelf.layer = 13;
    RaycastHit hit;
    // Both objects are now on layer 13, so the nearer one is hit, and layer 8 has nobody left on
    // it.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"Box"}), hit));
    EXPECT_EQ(hit.gameObject->name, "Shelf");
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"Shelf"}), hit));
}

TEST_F(PhysicsTest, RayStopsAtItsDistance) {
    Box("Near", {0, 0, 5});
    RaycastHit hit;
    // The near face is at z = 4.5, so 4.4 falls short and 4.6 reaches it. A distance of zero hits
    // nothing, while an infinite one is valid input.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, LayerMask::Everything(), hit));
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.6f, LayerMask::Everything(), hit));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 0, LayerMask::Everything(), hit));
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, INFINITY, LayerMask::Everything(), hit));
}

TEST_F(PhysicsTest, RaysPassTriggersUnlessAskedAndSkipShapesTheyStartIn) {
    // Two metres deep around z = 3, the volume spans z = 2 to 4, so a ray from the origin that
    // includes triggers meets it at distance 2.
    Box("Volume", {0, 0, 3}, {2, 2, 2}, true);
    Box("Wall", {0, 0, 8});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject->name, "Wall");
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit, true));
    EXPECT_EQ(hit.gameObject->name, "Volume");
    EXPECT_NEAR(hit.distance, 2, 1e-3f);
    // A camera standing inside a shape sees past it.
    ASSERT_TRUE(physics.Raycast({0, 0, 8}, {0, 0, -1}, 100, LayerMask::Everything(), hit, true));
    EXPECT_EQ(hit.gameObject->name, "Volume");
    auto all = physics.RaycastAll({0, 0, -1}, {0, 0, 1}, 100, LayerMask::Everything(), true);
    // The list holds one entry for each shape and is sorted from the nearest to the farthest.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject->name, "Volume");
    EXPECT_EQ(all[1].gameObject->name, "Wall");
}

TEST_F(PhysicsTest, RaysFindMovedAndSwitchedObjectsAfterAStep) {
    GameObject& box = Box("Box", {0, 0, 5});
    RaycastHit hit;
    box.localPosition = {3, 0, 5};
    // The move is a plain field write, so the world learns of it only in this frame's sync. The
    // active and enabled switches below are checked without a frame in between, because they act
    // at once.
    Frame();
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    ASSERT_TRUE(physics.Raycast({3, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    box.SetActive(false);
    EXPECT_FALSE(physics.Raycast({3, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    box.SetActive(true);
    Get<BoxCollider>(box).SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({3, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    Get<BoxCollider>(box).SetEnabled(true);
    EXPECT_TRUE(physics.Raycast({3, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    engine.Destroy(&box);
    // Destroy takes effect at the end of a frame, so the shape is gone only after this call.
    Frame();
    EXPECT_FALSE(physics.Raycast({3, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

// A shape on a child object goes where its parent's move, turn and scale take it.
TEST_F(PhysicsTest, ShapesOnAChildFollowTheirParentsMoveTurnAndScale) {
    GameObject& rack = engine.CreateObject("Rack");
    GameObject& shelf = engine.CreateObject("Shelf", &rack);
    shelf.localPosition = {0, 0, 5};
    shelf.AddComponent<BoxCollider>(Vector3{}, Vector3::One());
    // Gives -1 for a miss. A real distance is not negative, so the tests can compare with -1
    // exactly.
    auto distance = [&](Vector3 from, Vector3 direction) {
        RaycastHit hit;
        return physics.Raycast(from, direction, 100, LayerMask::Everything(), hit) ? hit.distance : -1.0f;
    };
    Frame();
    EXPECT_NEAR(distance({0, 0, 0}, {0, 0, 1}), 4.5f, 1e-3f);
    rack.localPosition = {3, 0, 0};  // the shelf stands at (3, 0, 5)
    Frame();
    EXPECT_EQ(distance({0, 0, 0}, {0, 0, 1}), -1.0f);
    EXPECT_NEAR(distance({3, 0, 0}, {0, 0, 1}), 4.5f, 1e-3f);
    // A quarter turn about y carries the shelf's offset (0, 0, 5) to (5, 0, 0). Added to the
    // rack's (3, 0, 0) this gives (8, 0, 0), with the near face at x = 7.5, which is 4.5 from the
    // ray's start.
    rack.localRotation = Quaternion::Euler(0, 90, 0);  // at (8, 0, 0)
    Frame();
    EXPECT_NEAR(distance({3, 0, 0}, {1, 0, 0}), 4.5f, 1e-3f);
    // The scale doubles both the offset, 5 to 10, and the shelf's half size, 0.5 to 1. The near
    // face is then at 3 + 10 - 1 = 12, which is 9 from the ray's start at x = 3.
    rack.localScale = {2, 2, 2};  // at (13, 0, 0), two metres wide
    Frame();
    EXPECT_NEAR(distance({3, 0, 0}, {1, 0, 0}), 9.0f, 1e-3f);
}

TEST_F(PhysicsTest, RayHitsEveryShapeKindWhereItsSurfaceIs) {
    GameObject& ball = engine.CreateObject("Ball");
    ball.localPosition = {0, 0, 10};
    ball.localScale = {1, 3, 1};  // a ball stays round, sized by the largest scale
    // The largest scale, 3, makes the radius 0.5 * 3 = 1.5, so the surface is met at 10 - 1.5 =
    // 8.5 although the scale along the ray is only 1.
    ball.AddComponent<SphereCollider>(Vector3{0, 0, 0}, 0.5f);
    GameObject& pill = engine.CreateObject("Pill");
    pill.localPosition = {5, 0, 10};
    // The height of 3 is the whole length with both round ends included, so the tip lies 1.5
    // before the centre, at distance 8.5. If the radius were added on top, the ray would hit at 8.
    pill.AddComponent<CapsuleCollider>(Vector3{0, 0, 0}, 0.5f, 3.0f, 2);  // along z
    GameObject& ramp = engine.CreateObject("Ramp");
    ramp.localPosition = {10, 0, 10};
    // The triangle lies in its object's z = 0 plane, so the hit is at exactly 10. Its normal is
    // expected to face back along the ray.
    ramp.AddComponent<MeshCollider>(std::vector<Vector3>{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}},
                                    std::vector<int>{0, 1, 2});
    struct Case {
        Vector3 origin;
        const char* expected;
        float distance;
    } cases[] = {{{0, 0, 0}, "Ball", 8.5f}, {{5, 0, 0}, "Pill", 8.5f}, {{10, 0, 0}, "Ramp", 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(c.origin, {0, 0, 1}, 100, LayerMask::Everything(), hit));
        EXPECT_EQ(hit.gameObject->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        ExpectNear(hit.normal, {0, 0, -1}, 2e-3f);
    }
}

// The world describes a shape again only when one of its fields or its object's scale changes:
// each of them, changed on its own after the shape has joined, must reach the world.
TEST_F(PhysicsTest, EveryFieldOfAShapeAndItsScaleReachTheWorld) {
    // Casts along z from z = 0, so the distance returned is also the z of the surface at (x, y),
    // or -1 where nothing is met.
    auto hitAt = [this](float x, float y) {
        RaycastHit hit;
        return physics.Raycast({x, y, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit) ? hit.distance : -1.0f;
    };
    GameObject& o = engine.CreateObject("Shape");
    o.localPosition = {0, 0, 10};
    auto& box = o.AddComponent<BoxCollider>(Vector3{}, Vector3::One());
    Frame();
    EXPECT_NEAR(hitAt(0, 0), 9.5f, 2e-3f);
    EXPECT_EQ(hitAt(0.9f, 0), -1.0f);
    // Half of the new width is 1, so x = 0.9 now hits, while y = 0.9 still misses because the
    // height is unchanged. Each change is checked at a point that gave another result before it.
    box.size.x = 2;
    Frame();
    EXPECT_NEAR(hitAt(0.9f, 0), 9.5f, 2e-3f);
    EXPECT_EQ(hitAt(0, 0.9f), -1.0f);
    box.size.y = 2;
    Frame();
    EXPECT_NEAR(hitAt(0, 0.9f), 9.5f, 2e-3f);
    box.size.z = 3;
    Frame();
    EXPECT_NEAR(hitAt(0, 0), 8.5f, 2e-3f);
    // The box now covers x from 0 to 2, so -0.5 falls outside and 1.9 inside.
    box.center.x = 1;
    Frame();
    EXPECT_EQ(hitAt(-0.5f, 0), -1.0f);
    EXPECT_NEAR(hitAt(1.9f, 0), 8.5f, 2e-3f);
    box.center.y = -1;
    Frame();
    EXPECT_EQ(hitAt(1, 0.5f), -1.0f);
    EXPECT_NEAR(hitAt(1, -1.9f), 8.5f, 2e-3f);
    // The centre moves to z = 10 - 1 = 9 and half the depth is 1.5, which puts the front at 7.5.
    box.center.z = -1;
    Frame();
    EXPECT_NEAR(hitAt(1, -1), 7.5f, 2e-3f);
    // Doubled along z, the centre's offset becomes -2 and the half depth 3, so the front is at 10
    // - 2 - 3 = 5.
    o.localScale = {1, 1, 2};  // the centre and the depth both double along z
    Frame();
    EXPECT_NEAR(hitAt(1, -1), 5.0f, 2e-3f);
    // Each shape is switched off before the next is added to the same object, or the old one could
    // be hit in its place.
    box.SetEnabled(false);

    auto& ball = o.AddComponent<SphereCollider>(Vector3{}, 0.5f);
    o.localScale = Vector3::One();
    Frame();
    EXPECT_NEAR(hitAt(0, 0), 9.5f, 2e-3f);
    ball.radius = 1;
    Frame();
    EXPECT_NEAR(hitAt(0, 0), 9.0f, 2e-3f);
    ball.center.x = 3;
    Frame();
    EXPECT_EQ(hitAt(0, 0), -1.0f);
    EXPECT_NEAR(hitAt(3, 0), 9.0f, 2e-3f);
    ball.center.y = 3;
    Frame();
    EXPECT_EQ(hitAt(3, 0), -1.0f);
    EXPECT_NEAR(hitAt(3, 3), 9.0f, 2e-3f);
    ball.center.z = 2;
    Frame();
    EXPECT_NEAR(hitAt(3, 3), 11.0f, 2e-3f);
    // The centre's offset doubles from 2 to 4, which puts it at z = 14, and the radius doubles
    // from 1 to 2, so the front is at 12.
    o.localScale = {1, 1, 2};  // round still, sized by the largest scale; the centre moves too
    Frame();
    EXPECT_NEAR(hitAt(3, 3), 12.0f, 2e-3f);
    ball.SetEnabled(false);

    auto& pill = o.AddComponent<CapsuleCollider>(Vector3{}, 0.5f, 2.0f, 2);  // along z
    o.localScale = Vector3::One();
    Frame();
    EXPECT_NEAR(hitAt(0, 0), 9.0f, 2e-3f);
    EXPECT_EQ(hitAt(0.7f, 0), -1.0f);
    pill.height = 4;
    Frame();
    EXPECT_NEAR(hitAt(0, 0), 8.0f, 2e-3f);
    // The total length is unchanged, so the tip stays at 8. The wider body is seen at x = 0.7: the
    // round end is centred at z = 9, and its surface there is at 9 - sqrt(1 - 0.49), about 8.29.
    // Before this change the ray at 0.7 missed.
    pill.radius = 1;
    Frame();
    EXPECT_NEAR(hitAt(0, 0), 8.0f, 2e-3f);
    EXPECT_GT(hitAt(0.7f, 0), 8.0f);
    pill.center.z = 1;
    Frame();
    EXPECT_NEAR(hitAt(0, 0), 9.0f, 2e-3f);
    pill.center.x = 0.5f;
    Frame();
    EXPECT_NEAR(hitAt(0.5f, 0), 9.0f, 2e-3f);
    pill.center.y = 0.5f;
    Frame();
    EXPECT_NEAR(hitAt(0.5f, 0.5f), 9.0f, 2e-3f);
    // The axis now runs along y through x = 0.5, z = 11, so the ray meets the side one radius
    // earlier, at 10, and no longer an end at 9.
    pill.direction = 1;  // standing up: the ray meets its round side
    Frame();
    EXPECT_NEAR(hitAt(0.5f, 0.5f), 10.0f, 5e-3f);
    // The radius grows from 1 to 2 and the axis moves from x = 0.5 to x = 1. The ray at x = 0.5
    // passes 0.5 beside the axis, so it meets the surface sqrt(2 * 2 - 0.5 * 0.5) = sqrt(3.75)
    // before z = 11, at about 9.06.
    o.localScale = {2, 1, 1};  // twice as thick, its axis moved to x = 1
    Frame();
    EXPECT_NEAR(hitAt(0.5f, 0.5f), 11.0f - std::sqrt(3.75f), 5e-3f);
}

TEST_F(PhysicsTest, BadRaysAreLoggedAndHitNothing) {
    Box("Box", {0, 0, 5});
    LogCapture capture;
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100, LayerMask::Everything(), hit));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "zero direction"));
    EXPECT_FALSE(physics.Raycast({NAN, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, NAN, LayerMask::Everything(), hit));
    EXPECT_TRUE(physics.RaycastAll({0, 0, 0}, {0, 0, 0}, 100, LayerMask::Everything()).empty());
    // Three bad Raycast calls and one bad RaycastAll log one error each, so the exact count also
    // shows that nothing is reported twice.
    EXPECT_EQ(capture.Count(LogLevel::Error), 4u);
}

// ---- triggers ----

enum class Mover { StaticShape, KinematicBody, TriggerVolume };

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(TriggerPassTest, BothObjectsHearEnterStayAndExitOnce) {
    GameObject& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    volume.AddComponent<PhysicsLog>(&volumeLog);
    GameObject& box = Box("Box", {-4.9f, 0, 0}, Vector3::One(), GetParam() == Mover::TriggerVolume);
    if (GetParam() == Mover::KinematicBody) box.AddComponent<Rigidbody>().isKinematic = true;
    box.AddComponent<PhysicsLog>(&boxLog);
    // Half sizes 1 and 0.5 overlap while |x| < 1.5: from -1.4 (step 7) to 1.1 (step 12).
    std::vector<int> enterSteps, exitSteps;
    for (int step = 0; step <= 20; ++step) {
        // The position is worked out from the step number instead of being added up, so rounding
        // does not build up and the entry and exit steps stay exact.
        box.localPosition.x = -4.9f + 0.5f * static_cast<float>(step);
        // Only lines written after this mark belong to the current step, which lets each call be
        // matched to the step that caused it.
        size_t before = volumeLog.size();
        Frame();
        for (size_t i = before; i < volumeLog.size(); ++i) {
            if (volumeLog[i].rfind("Enter", 0) == 0) enterSteps.push_back(step);
            if (volumeLog[i].rfind("Exit", 0) == 0) exitSteps.push_back(step);
        }
    }
    // Step 6 puts the box at x = -1.9, still outside, and step 13 at 1.6, outside again. Step 7
    // gives the Enter, steps 8 to 12 the five Stays, and step 13 the Exit instead of a sixth Stay.
    EXPECT_EQ(enterSteps, std::vector<int>{7});
    EXPECT_EQ(exitSteps, std::vector<int>{13});
    EXPECT_EQ(Squash(volumeLog), (std::vector<std::string>{"Enter:Box", "Stay:Box x5", "Exit:Box"}));
    EXPECT_EQ(Squash(boxLog), (std::vector<std::string>{"Enter:Volume", "Stay:Volume x5", "Exit:Volume"}));
    EXPECT_EQ(physics.TriggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest,
                         ::testing::Values(Mover::StaticShape, Mover::KinematicBody, Mover::TriggerVolume));

// Layers set apart never meet: a box walking through a volume on such a layer raises nothing,
// and setting them apart while they overlap ends the overlap with its exit.
TEST_F(PhysicsTest, LayersSetApartPassThroughEachOther) {
    GameObject& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    volume.layer = 9;
    volume.AddComponent<PhysicsLog>(&volumeLog);
    GameObject& box = Box("Box", {0, 0, 0}, Vector3::One(), true);
    box.layer = 16;
    Frame();
    ASSERT_EQ(Squash(volumeLog), (std::vector<std::string>{"Enter:Box"}));
    // The setting belongs to the pair in either order: it is made here as (16, 9), read back as
    // (9, 16) and lifted further down as (9, 16). Layer 9 against itself is not affected.
    physics.IgnoreLayerCollision(16, 9);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 16));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(9, 9));
    Frame();
    EXPECT_EQ(Squash(volumeLog), (std::vector<std::string>{"Enter:Box", "Exit:Box"}));
    for (int step = 0; step < 5; ++step) {
        // Walks the box through x = -3, -1.5, 0, 1.5 and 3, so it crosses the whole volume. It
        // ends outside, and the Enter checked later is therefore a new overlap.
        box.localPosition.x = -3.0f + 1.5f * static_cast<float>(step);
        Frame();
    }
    EXPECT_EQ(Squash(volumeLog), (std::vector<std::string>{"Enter:Box", "Exit:Box"})) << "nothing more";
    EXPECT_EQ(physics.TriggerPairCount(), 0u);
    physics.IgnoreLayerCollision(9, 16, false);  // together again
    box.localPosition.x = 0;
    Frame();
    EXPECT_EQ(Squash(volumeLog).back(), "Enter:Box");
    LogCapture capture;
    // Layers run from 0 to 31, so 32 is refused with an error.
    physics.IgnoreLayerCollision(32, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no layers"));
}

// The pair is kept while nobody listens; a listener that comes later hears it stay.
TEST_F(PhysicsTest, ListenersAddedDuringAnOverlapHearItStay) {
    GameObject& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& box = Box("Box", {0, 0, 0});
    // The box moves 0.05 in all over the five frames of this test, so it stays well inside the
    // volume.
    auto nudge = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            box.localPosition.x += 0.01f;
            Frame();
        }
    };
    // The pair begins here, before either logger exists. The Enter is not made up for later: the
    // loggers hear three Stays for the three frames that follow.
    nudge(2);
    volume.AddComponent<PhysicsLog>(&volumeLog);
    box.AddComponent<PhysicsLog>(&boxLog);
    nudge(3);
    EXPECT_EQ(Squash(volumeLog), (std::vector<std::string>{"Stay:Box x3"}));
    EXPECT_EQ(Squash(boxLog), (std::vector<std::string>{"Stay:Volume x3"}));
}

TEST_F(PhysicsTest, LeavingBySwitchingOffOrDestructionEndsTheOverlap) {
    enum class Leave { DeactivateObject, DisableCollider, DestroyObject, DestroyCollider };
    struct Case {
        Leave how;
        std::vector<std::string> volume, box;  // what each side hears after the box leaves
    } cases[] = {
        {Leave::DeactivateObject, {"Exit:Box"}, {}},
        {Leave::DisableCollider, {"Exit:Box"}, {"Exit:Volume"}},
        // Destruction waits for the end of the frame, so that frame's step still sees the box.
        {Leave::DestroyObject, {"Stay:Box", "Exit:Box"}, {"Destroyed"}},
        {Leave::DestroyCollider, {"Stay:Box", "Exit:Box"}, {"Stay:Volume", "Exit:Volume"}},
    };
    // An inactive object hears nothing, so only the volume learns of that exit. With just the
    // collider off, the box's logger still runs and hears its side. A destroyed object gets no
    // Stay in its last frame, though the volume does; the volume's Exit follows in the next step.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        volumeLog.clear();
        boxLog.clear();
        GameObject& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
        volume.AddComponent<PhysicsLog>(&volumeLog);
        GameObject& box = Box("Box", {0.2f, 0, 0});
        box.AddComponent<PhysicsLog>(&boxLog);
        // The first step gives the Enter and the next two the Stays, so each case starts from an
        // overlap that is already under way.
        Frame(3);
        ASSERT_EQ(Squash(volumeLog), (std::vector<std::string>{"Enter:Box", "Stay:Box x2"}));
        volumeLog.clear();
        boxLog.clear();
        switch (c.how) {
            case Leave::DeactivateObject:
                box.SetActive(false);
                break;
            case Leave::DisableCollider:
                Get<BoxCollider>(box).SetEnabled(false);
                break;
            case Leave::DestroyObject:
                engine.Destroy(&box);
                break;
            case Leave::DestroyCollider:
                engine.Destroy(&Get<BoxCollider>(box));
                break;
        }
        Frame(3);
        EXPECT_EQ(volumeLog, c.volume);
        EXPECT_EQ(boxLog, c.box);
        EXPECT_EQ(physics.TriggerPairCount(), 0u);
        // Only these two ways of leaving can be undone. The two calls below cover both cases,
        // whichever of the switches was off.
        if (c.how == Leave::DeactivateObject || c.how == Leave::DisableCollider) {
            // Coming back counts as a fresh entry.
            volumeLog.clear();
            box.SetActive(true);
            Get<BoxCollider>(box).SetEnabled(true);
            Frame();
            EXPECT_EQ(volumeLog, std::vector<std::string>{"Enter:Box"});
            engine.Destroy(&box);
        }
        engine.Destroy(&volume);
        // Carries out the pending destruction, so this case's volume is gone before the next case
        // puts its own in the same place.
        Frame();
    }
}

TEST_F(PhysicsTest, TriggerThatSwitchesItsVisitorOffMidCallHearsNoMore) {
    // A volume that hides whatever enters it, as a pooled customer is hidden at the exit.
    struct Hider : Component {
        std::vector<std::string>* lines = nullptr;
        void OnTriggerEnter(Collider& other) override {
            lines->push_back("Enter:" + other.gameObject().name);
            other.gameObject().SetActive(false);
        }
        void OnTriggerStay(Collider& other) override { lines->push_back("Stay:" + other.gameObject().name); }
        void OnTriggerExit(Collider& other) override { lines->push_back("Exit:" + other.gameObject().name); }
    };
    // "Exit" is only the object's name here. In the Hider's lines the word before the colon is the
    // call, and the name after it is the visitor's.
    GameObject& volume = Box("Exit", {0, 0, 0}, {2, 2, 2}, true);
    volume.AddComponent<Hider>().lines = &lines;
    GameObject& a = Box("A", {0.5f, 0, 0});
    a.AddComponent<PhysicsLog>(&visitorLog);
    Frame(3);
    // The overlap is ended properly even though it was broken off inside its own Enter call: the
    // volume gets one Exit and no Stay.
    EXPECT_EQ(lines, (std::vector<std::string>{"Enter:A", "Exit:A"}));
    // The visitor's own components were switched off before their turn came.
    EXPECT_TRUE(visitorLog.empty());
    EXPECT_EQ(physics.TriggerPairCount(), 0u);
}

// Quit is called while the world is still handing out the calls for three overlapping boxes. The
// frames that follow must cope with a shut-down engine, and no object, collider or pair may
// remain. The box log is not compared, so the test does not fix which calls still get through.
TEST_F(PhysicsTest, QuittingFromATriggerCallStopsTheRestSafely) {
    struct Quitter : Component {
        void OnTriggerEnter(Collider&) override { engine().Quit(); }
    };
    Box("Door", {0, 0, 0}, {2, 2, 2}, true).AddComponent<Quitter>();
    for (const char* name : {"A", "B", "C"}) Box(name, {0.3f, 0, 0}).AddComponent<PhysicsLog>(&boxLog);
    Frame(3);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_EQ(physics.TriggerPairCount(), 0u);
}

TEST_F(PhysicsTest, BodyAsleepInsideATriggerKeepsStaying) {
    Floor();
    GameObject& volume = Box("Volume", {0, 1, 0}, {3, 2, 3}, true);
    volume.AddComponent<PhysicsLog>(&volumeLog);
    // The crate starts with its underside at y = 3.5, above the volume's top at 2, so the Enter
    // comes during the fall. It comes to rest at y = 0.5, inside the volume.
    GameObject& crate = Box("Crate", {0, 4, 0});
    auto& rb = crate.AddComponent<Rigidbody>();
    Frame(300);
    EXPECT_TRUE(rb.IsSleeping());
    auto squashed = Squash(volumeLog);
    // Two entries mean one Enter and one unbroken run of Stays. If the calls stopped and started
    // again when the body fell asleep, a further Enter or Exit would add entries. The exact number
    // of Stays is left open.
    ASSERT_EQ(squashed.size(), 2u);
    EXPECT_EQ(squashed[0], "Enter:Crate");
    EXPECT_EQ(squashed[1].rfind("Stay:Crate x", 0), 0u);
    // Knocked out of the volume it leaves it.
    crate.localPosition = {5, 0.5f, 0};
    volumeLog.clear();
    Frame(2);
    EXPECT_EQ(Squash(volumeLog), std::vector<std::string>{"Exit:Crate"});
}

TEST_F(PhysicsTest, PartsOfOnePieceDoNotTriggerEachOther) {
    // A furniture piece: a solid shape and a placement volume on the same object, shelves below it.
    GameObject& piece = Box("Rack", {0, 0, 0}, {2, 2, 1});
    auto& volume = piece.AddComponent<BoxCollider>();
    volume.size = {2.2f, 2.2f, 1.2f};
    volume.isTrigger = true;
    piece.AddComponent<PhysicsLog>(&pieceLog);
    GameObject& shelf = engine.CreateObject("ShelfRow", &piece);
    shelf.AddComponent<BoxCollider>().size = {2, 0.1f, 1};
    // The wall's face is at 1.15 - 0.1 = 1.05, between the rack's solid side at 1.0 and the
    // volume's side at 1.1, so only the placement volume touches it. The log would also name
    // ShelfRow or Rack if parts of one piece counted as visitors.
    Box("Wall", {1.15f, 0, 0}, {0.2f, 3, 3});
    Frame(2);
    EXPECT_EQ(Squash(pieceLog), (std::vector<std::string>{"Enter:Wall", "Stay:Wall"}));
}

TEST_F(PhysicsTest, TriggersNameThePartOfABodyThatEntersThem) {
    // A carried box of goods: the box is the body, its units are parts on child objects.
    GameObject& volume = Box("Volume", {3, 0, 0}, {1, 1, 1}, true);
    volume.AddComponent<PhysicsLog>(&volumeLog);
    GameObject& crate = engine.CreateObject("Crate");
    crate.AddComponent<PhysicsLog>(&boxLog);
    for (float x : {-1.0f, 1.0f}) {
        GameObject& unit = engine.CreateObject(x < 0 ? "Left" : "Right", &crate);
        unit.localPosition = {x, 0, 0};
        unit.AddComponent<BoxCollider>(Vector3{}, Vector3{0.5f, 0.5f, 0.5f});
    }
    auto& rb = crate.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    crate.localPosition = {1.5f, 0, 0};  // Right at 2.5 touches the volume from 2.5; Left at 0.5 does not
    // No frame runs between the two writes, so the world sees only x = 1.7. Right then spans 2.45
    // to 2.95 and reaches into the volume, which starts at 2.5, while Left ends at 0.95.
    crate.localPosition.x += 0.2f;
    Frame(2);
    EXPECT_EQ(Squash(volumeLog), (std::vector<std::string>{"Enter:Right", "Stay:Right"}));
    // The body's object hears for its parts.
    EXPECT_EQ(Squash(boxLog), (std::vector<std::string>{"Enter:Volume", "Stay:Volume"}));
}

TEST_F(PhysicsTest, ThrownBoxFliesThroughTriggersButStopsAtWalls) {
    Box("Volume", {3, 1, 0}, {1, 2, 2}, true).AddComponent<PhysicsLog>(&volumeLog);
    Box("Wall", {8, 1, 0}, {0.05f, 2, 2});  // thin enough to skip over in one step
    GameObject& crate = Box("Crate", {0, 1, 0}, {0.4f, 0.4f, 0.4f});
    auto& rb = crate.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.AddForce({25, 0, 0}, ForceMode::VelocityChange);  // half a metre per step
    // Without the wall, 40 steps of half a metre would carry the crate 20 metres. The lower limit
    // of 6 leaves room for it to bounce back a little from the wall.
    Frame(40);
    EXPECT_LT(crate.Position().x, 8);
    EXPECT_GT(crate.Position().x, 6);
    auto squashed = Squash(volumeLog);
    ASSERT_EQ(squashed.size(), 3u);
    EXPECT_EQ(squashed.front(), "Enter:Crate");
    EXPECT_EQ(squashed.back(), "Exit:Crate");
}

// ---- bodies ----

TEST_F(PhysicsTest, BoxFallsOntoTheFloorAndComesToRest) {
    Floor().AddComponent<PhysicsLog>(&floorLog);
    GameObject& crate = Box("Crate", {0, 3, 0});
    crate.localRotation = Quaternion::Euler(0, 30, 0);
    auto& rb = crate.AddComponent<Rigidbody>();
    crate.AddComponent<PhysicsLog>(&crateLog);
    // Starts above the crate's own height, so the first frame replaces it. Tracking the minimum
    // catches a deep sink into the floor that the final position would no longer show.
    float lowest = 10;
    for (int i = 0; i < 200; ++i) {
        Frame();
        lowest = std::min(lowest, crate.Position().y);
    }
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);
    EXPECT_GT(lowest, 0.42f);  // a fast fall may sink in a little for a step
    EXPECT_NEAR(crate.Position().x, 0, 0.01f);
    EXPECT_LT(rb.velocity.Magnitude(), 0.05f);
    EXPECT_NEAR(crate.EulerAngles().y, 30, 0.5f);
    // A collision is told once, when the contact begins, and to both sides. A second "Hit" would
    // mean that the contact had broken and formed again.
    EXPECT_EQ(crateLog, std::vector<std::string>{"Hit:Floor"});
    EXPECT_EQ(floorLog, std::vector<std::string>{"Hit:Crate"});
}

TEST_F(PhysicsTest, FallMatchesGravityStepByStep) {
    GameObject& ball = engine.CreateObject("Ball");
    ball.localPosition = {0, 10, 0};
    ball.AddComponent<SphereCollider>();
    auto& rb = ball.AddComponent<Rigidbody>();
    Frame(50);  // one second
    EXPECT_NEAR(rb.velocity.y, -9.81f, 1e-3f);
    // Velocity first, then position, each step: y = 10 - g dt^2 n(n+1)/2.
    EXPECT_NEAR(ball.Position().y, 10 - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);
    // With gravity off and the velocity cleared, the ball must hang where it is, so the same
    // height is expected ten steps later.
    rb.useGravity = false;
    rb.velocity = {};
    Frame(10);
    EXPECT_NEAR(ball.Position().y, 10 - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBoxFollowsItsObjectThenFallsWhenMadeDynamic) {
    Floor();
    GameObject& hand = engine.CreateObject("Hand");
    hand.localPosition = {0, 2, 0};
    GameObject& crate = Box("Crate", {0, 0, 1});
    // The false keeps the local position (0, 0, 1), so the crate moves to the hand and stands at
    // (0, 2, 1) in the world.
    crate.SetParent(&hand, false);
    auto& rb = crate.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    RaycastHit hit;
    for (int i = 0; i < 30; ++i) {
        // The last value of i is 29, which leaves the hand at x = 2.9. Only the parent is moved,
        // so the body has to follow its object's world position.
        hand.localPosition.x = 0.1f * static_cast<float>(i);
        Frame();
    }
    ExpectNear(crate.Position(), {2.9f, 2, 1});
    ASSERT_TRUE(physics.Raycast({2.9f, 10, 1}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject, &crate);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // Thrown: detached, dynamic with gravity, pushed forward.
    crate.SetParent(nullptr);
    rb.isKinematic = false;
    rb.useGravity = true;
    rb.AddForce({2, 0, 0}, ForceMode::VelocityChange);
    Frame();
    // One step at 2 m/s adds 0.04 to x, and gravity has already begun to pull the crate down from
    // 2.
    EXPECT_GT(crate.Position().x, 2.9f);
    EXPECT_LT(crate.Position().y, 2.0f);
    Frame(200);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);
    EXPECT_GT(crate.Position().x, 3.2f);
    // Picked up again: it hangs where it is put.
    rb.isKinematic = true;
    crate.localPosition = {0, 3, 0};
    Frame(20);
    ExpectNear(crate.Position(), {0, 3, 0});
}

TEST_F(PhysicsTest, KinematicMovePositionSweepsAndPushesBoxesAside) {
    Floor();
    GameObject& paddle = Box("Paddle", {-2, 0.5f, 0}, {0.2f, 1, 2});
    auto& pusher = paddle.AddComponent<Rigidbody>();
    pusher.isKinematic = true;
    GameObject& crate = Box("Crate", {0, 0.5f, 0});
    crate.AddComponent<Rigidbody>();
    Frame(50);  // the crate settles and sleeps
    // Each step advances the paddle by 0.05, or 2.5 m/s, and ends it at x = -2 + 3 = 1.
    for (int i = 1; i <= 60; ++i) {
        Vector3 target{-2 + 0.05f * static_cast<float>(i), 0.5f, 0};
        pusher.MovePosition(target);
        Frame();
        // A kinematic body arrives exactly at its target in the same step, whatever it pushes on
        // the way.
        ASSERT_NEAR(paddle.Position().x, target.x, 1e-5f);
    }
    // The paddle's face ends at x = 1.1; the crate was shoved ahead of it, not passed through.
    EXPECT_GT(crate.Position().x, 1.1f + 0.45f);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ForcesChangeVelocityByTheirMode) {
    struct Case {
        ForceMode mode;
        Vector3 amount;
        float expectedSpeed;
    } cases[] = {
        {ForceMode::VelocityChange, {3, 0, 0}, 3.0f},
        {ForceMode::Impulse, {3, 0, 0}, 1.5f},  // mass 2
        {ForceMode::Force, {100, 0, 0}, 1.0f},  // 100 N / 2 kg for 0.02 s
        {ForceMode::Acceleration, {50, 0, 0}, 1.0f},
    };
    // Crates of earlier cases stay in the world, so each new one is set 5 metres further along z,
    // out of the way of the others' path along x.
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& crate = Box("Crate", {0, 0, z += 5});
        auto& rb = crate.AddComponent<Rigidbody>();
        rb.mass = 2;
        rb.useGravity = false;
        rb.angularDrag = 0;
        // The body joined before its mass and gravity were set, so this step hands the new values
        // to the world before the push.
        Frame();
        rb.AddForce(c.amount, c.mode);
        Frame();
        EXPECT_NEAR(rb.velocity.x, c.expectedSpeed, 1e-4f);
        // The velocity changes before the position within a step, so the crate has already moved
        // by speed * 0.02. The later check counts this step and the ten that follow, 11 in all.
        EXPECT_NEAR(crate.Position().x, c.expectedSpeed * kStep, 1e-4f);
        Frame(10);  // no drag, no gravity: it keeps going
        EXPECT_NEAR(rb.velocity.x, c.expectedSpeed, 1e-4f);
        EXPECT_NEAR(crate.Position().x, c.expectedSpeed * kStep * 11, 1e-3f);
    }
}

TEST_F(PhysicsTest, FrozenAxesAndKinematicBodiesIgnorePushes) {
    GameObject& a = Box("A", {0, 0, 0});
    auto& frozen = a.AddComponent<Rigidbody>();
    frozen.useGravity = false;
    frozen.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    GameObject& b = Box("B", {0, 0, 5});
    auto& kinematic = b.AddComponent<Rigidbody>();
    kinematic.isKinematic = true;
    Frame();
    frozen.AddForce({4, 1, 0}, ForceMode::VelocityChange);
    frozen.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    kinematic.AddForce({4, 0, 0}, ForceMode::VelocityChange);
    Frame(10);
    // The push along x is dropped by the frozen axis, while the 1 m/s along y moves the box 10 *
    // 0.02 = 0.2. The spin is dropped by the frozen rotation.
    ExpectNear(a.Position(), {0, 0.2f, 0});
    EXPECT_NEAR(Angle(a.Rotation(), Quaternion::Identity()), 0, 1e-3f);
    ExpectNear(b.Position(), {0, 0, 5});
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesAStaticBoxOthersRestOn) {
    Floor();
    GameObject& lower = Box("Lower", {0, 3, 0});
    auto& rb = lower.AddComponent<Rigidbody>();
    Frame(10);
    engine.Destroy(&rb);
    Frame();  // the body goes at the end of this frame
    // Read only after the body is gone, because the frame that removes it still runs a step. The
    // test does not fix where in mid-air the box stops, only that it then stays there.
    float heldAt = lower.Position().y;
    Frame(50);
    EXPECT_FLOAT_EQ(lower.Position().y, heldAt);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject, &lower);
    EXPECT_EQ(hit.rigidbody, nullptr);
    GameObject& upper = Box("Upper", {0, 6, 0});
    upper.AddComponent<Rigidbody>();
    Frame(150);
    // Both boxes have half a metre between centre and face, so the upper one rests with its centre
    // one metre above the lower.
    EXPECT_NEAR(upper.Position().y, heldAt + 1, 0.02f);
}

TEST_F(PhysicsTest, ChildCollidersRideWithTheirBody) {
    // A box of goods: the box's own shape and a unit's shape on a child both belong to its body.
    Floor();
    GameObject& crate = Box("Crate", {0, 3, 0}, {1, 0.5f, 1});
    auto& rb = crate.AddComponent<Rigidbody>();
    // The child is created after the body exists, so a shape that joins later must also be added
    // to the body of its parent.
    GameObject& unit = engine.CreateObject("Unit", &crate);
    unit.localPosition = {0, 0.45f, 0};
    unit.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
    Frame(200);
    EXPECT_NEAR(crate.Position().y, 0.25f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject, &unit);
    EXPECT_EQ(hit.rigidbody, &rb);
    // The crate rests with its centre at 0.25. The unit's centre is 0.45 above that and its top
    // 0.2 higher, so the ray meets it at 0.9.
    EXPECT_NEAR(hit.point.y, 0.25f + 0.45f + 0.2f, 0.03f);
    EXPECT_EQ(Get<Collider>(unit).AttachedRigidbody(), &rb);
    // Taken out of the box onto a shelf, the unit stays put as the box drops away.
    GameObject& shelf = engine.CreateObject("Shelf");
    shelf.localPosition = {0, 5, 0};
    // The body that a shape belongs to depends on its parents. Under the shelf there is none, so
    // the next step takes the unit out of the crate's body.
    unit.SetParent(&shelf);
    Frame();
    EXPECT_EQ(Get<Collider>(unit).AttachedRigidbody(), nullptr);
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject, &unit);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, MeshOnABodyFallsAsItsHull) {
    Floor();
    std::vector<Vector3> corners;
    // The three bits of i choose the signs of x, y and z. For example i = 5 has bits 0 and 2 set
    // and gives (0.5, -0.5, 0.5). The face indices below depend on this numbering.
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Two triangles per face of the cube.
    std::vector<int> faces{0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                           2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    LogCapture capture;
    GameObject& toy = engine.CreateObject("Toy");
    toy.localPosition = {0, 2, 0};
    toy.AddComponent<MeshCollider>(corners, faces);
    toy.AddComponent<Rigidbody>();
    Frame(150);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "convex hull stands in"));
    EXPECT_NEAR(toy.Position().y, 0.5f, 0.02f);
    // A point-like hull is odd but harmless.
    GameObject& speck = engine.CreateObject("Speck");
    speck.localPosition = {3, 1, 0};
    auto& mesh = speck.AddComponent<MeshCollider>(std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                                  std::vector<int>{0, 1, 2});
    // All three corners are the same point, so the hull has no volume. The test asks only that the
    // position stays finite and that the speck falls; it sets no lower limit, so passing through
    // the floor is allowed.
    mesh.convex = true;
    speck.AddComponent<Rigidbody>();
    Frame(100);
    EXPECT_TRUE(std::isfinite(speck.Position().y));
    EXPECT_LT(speck.Position().y, 0.1f);
}

// ---- bounds and screen rays ----

TEST_F(PhysicsTest, BoundsCoverRotatedScaledShapes) {
    enum class Kind { Box, Ball, Pill, Mesh };
    struct Case {
        Kind kind;
        Vector3 position, euler, scale;
        Vector3 shapeCenter, shapeSize;  // box size; ball x = radius; pill x = radius, y = height
        Vector3 center, size;
    } cases[] = {
        {Kind::Box, {5, 0, 0}, {0, 90, 0}, {2, 1, 1}, {0, 1, 0}, {1, 2, 3}, {5, 1, 0}, {3, 2, 2}},
        {Kind::Box,
         {0, 0, 0},
         {0, 45, 0},
         {1, 1, 1},
         {0, 1, 0},
         {2, 2, 2},
         {0, 1, 0},
         {2.828427f, 2, 2.828427f}},
        {Kind::Ball, {1, 2, 3}, {10, 20, 30}, {1, 4, 2}, {}, {0.5f, 0, 0}, {1, 2, 3}, {4, 4, 4}},
        {Kind::Pill, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {}, {0.5f, 3, 0}, {0, 0, 0}, {3, 1, 1}},
        {Kind::Mesh, {0, 0, 10}, {0, 0, 0}, {2, 1, 1}, {}, {}, {0, 0, 10}, {4, 2, 0}},
    };
    // In the first case the scale makes the box (2, 2, 3) and the quarter turn swaps x and z to
    // (3, 2, 2). At 45 degrees a side of 2 widens to 2 * sqrt(2) = 2.828427. The ball's radius is
    // 0.5 * 4 = 2, so it is 4 wide whatever its rotation. The pill's height of 3 is turned from y
    // to x. The mesh is doubled along x and flat along z.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameObject& o = engine.CreateObject("Shape");
        o.localPosition = c.position;
        o.localRotation = Quaternion::Euler(c.euler);
        o.localScale = c.scale;
        Collider* collider = nullptr;
        switch (c.kind) {
            case Kind::Box:
                collider = &o.AddComponent<BoxCollider>(c.shapeCenter, c.shapeSize);
                break;
            case Kind::Ball:
                collider = &o.AddComponent<SphereCollider>(c.shapeCenter, c.shapeSize.x);
                break;
            case Kind::Pill:
                collider = &o.AddComponent<CapsuleCollider>(c.shapeCenter, c.shapeSize.x, c.shapeSize.y, 1);
                break;
            case Kind::Mesh:
                collider = &o.AddComponent<MeshCollider>(
                    std::vector<Vector3>{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, std::vector<int>{0, 1, 2});
                break;
        }
        // Asked for without a frame in between, so the bounds must come from the object's
        // transform as it is now.
        Bounds b = collider->Bounds();
        ExpectNear(b.center, c.center);
        ExpectNear(b.Size(), c.size);
        ExpectNear(b.extents, c.size * 0.5f);
        ExpectNear(b.Min(), c.center - c.size * 0.5f);
        ExpectNear(b.Max(), c.center + c.size * 0.5f);
    }
}

TEST(ScreenRayTest, ScreenPointsMapThroughTheLens) {
    CameraView camera;
    camera.position = {1, 2, 3};
    camera.rotation = Quaternion::Euler(20, 130, 0);
    camera.fieldOfView = 60;
    camera.nearClipPlane = 0.3f;
    Vector2 screen{1920, 1080};
    Vector3 forward = camera.rotation * Vector3::Forward();
    // Half of 1920 by 1080, so the ray runs straight ahead. It starts on the near plane, 0.3 in
    // front of the camera, and not at the camera itself.
    Ray centre = ScreenPointToRay(camera, {960, 540}, screen);
    ExpectNear(centre.direction, forward, 1e-5f);
    ExpectNear(centre.origin, camera.position + forward * 0.3f, 1e-5f);
    // The top edge is half the vertical field of view up; the right edge follows the aspect.
    Ray top = ScreenPointToRay(camera, {960, 1080}, screen);
    EXPECT_NEAR(std::acos(Dot(top.direction, forward)) * kRad2Deg, 30, 1e-3f);
    // Screen y grows upwards: y = 1080 is the top edge, so its ray must lean towards the camera's
    // up.
    EXPECT_GT(Dot(top.direction, camera.rotation * Vector3::Up()), 0);
    Ray right = ScreenPointToRay(camera, {1920, 540}, screen);
    // The aspect scales the tangent and not the angle: tan(30) * 1.778 is about 1.026, which gives
    // about 45.7 degrees. Scaling the angle itself would give 53.3.
    float expectedHalfWidth = std::atan(std::tan(30 * kDeg2Rad) * 1920.0f / 1080.0f) * kRad2Deg;
    EXPECT_NEAR(std::acos(Dot(right.direction, forward)) * kRad2Deg, expectedHalfWidth, 1e-3f);
    EXPECT_GT(Dot(right.direction, camera.rotation * Vector3::Right()), 0);
    Log::SetConsole(false);
    LogCapture capture;
    // A screen without size would mean a division by zero. The ray falls back to straight ahead
    // and an error is logged.
    Ray bad = ScreenPointToRay(camera, {10, 10}, {0, 0});
    ExpectNear(bad.direction, forward, 1e-5f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "screen size"));
    Log::SetConsole(true);
}

// ---- bad shapes and transforms ----

TEST_F(PhysicsTest, BadShapesAreLoggedOnceAndTakeNoPart) {
    // Has to exist before the shapes, because Box syncs the world and a bad shape may be reported
    // during that call.
    LogCapture capture;
    GameObject& flat = Box("Flat", {0, 0, 5}, {1, 0, 1});
    GameObject& negative = Box("Negative", {0, 0, 8}, {1, -1, 1});
    GameObject& ball = engine.CreateObject("Ball");
    ball.AddComponent<SphereCollider>().radius = -1;
    GameObject& mesh = engine.CreateObject("EmptyMesh");
    mesh.AddComponent<MeshCollider>();
    GameObject& broken = engine.CreateObject("BrokenMesh");
    broken.AddComponent<MeshCollider>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}}, std::vector<int>{0, 1, 2});
    Frame(5);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    // Five bad shapes give one error each over five frames, so a shape that stays bad is not
    // reported again at each step.
    EXPECT_EQ(capture.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'Flat'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "empty mesh"));
    // With two vertices the valid indices are 0 and 1, so the 2 in the list is out of range.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "outside its 2 vertices"));
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_FALSE(Get<Collider>(flat).InWorld());
    // Fixed sizes bring them in at the next step.
    Get<BoxCollider>(flat).size = {1, 1, 1};
    Get<BoxCollider>(negative).size = {1, 1, 1};
    Frame();
    // Only the two repaired boxes count; the ball and both meshes are still bad and stay out.
    EXPECT_EQ(physics.ColliderCount(), 2u);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject, &flat);
    // Shrunk to nothing by a tween, it leaves until it grows back.
    flat.localScale = {0, 0, 0};
    Frame();
    EXPECT_FALSE(Get<Collider>(flat).InWorld());
    flat.localScale = {1, 1, 1};
    Frame();
    EXPECT_TRUE(Get<Collider>(flat).InWorld());
}

TEST_F(PhysicsTest, NotANumberTransformsAndSettingsAreLoggedAndIgnored) {
    Floor();
    GameObject& box = Box("Box", {0, 0, 5});
    GameObject& crate = Box("Crate", {0, 0.5f, 0});
    auto& rb = crate.AddComponent<Rigidbody>();
    // Gives the world one good pose for each object, which it can fall back on when the bad values
    // arrive.
    Frame();
    LogCapture capture;
    box.localPosition = {NAN, 0, 5};
    crate.localPosition = {0, NAN, 0};
    rb.velocity = {NAN, 0, 0};
    rb.mass = -3;
    rb.AddForce({INFINITY, 0, 0});
    Frame(10);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'Box' has a position or rotation that is not a number"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'Crate' has a position or rotation that is not a number"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "mass -3"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Force on 'Crate'"));
    RaycastHit hit;
    // The box is still found at its last good place, although its own position field remains not a
    // number.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject, &box);
    // The body put its object back where it rests.
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(std::isfinite(rb.velocity.x));
    size_t logged = capture.Lines().size();
    Frame(10);
    EXPECT_EQ(capture.Lines().size(), logged + 0);  // a lasting bad value is not repeated each step
    LogCapture stepCapture;
    // A step of negative or not-a-number length is refused with one error each.
    physics.FixedStep(-1);
    physics.FixedStep(NAN);
    EXPECT_EQ(stepCapture.Count(LogLevel::Error), 2u);
}

// The collider exists before any world does, so the world has to collect it when it is added,
// early enough for a ray without a frame. Current() then names this newest world, although the
// fixture's own world is still alive.
TEST_F(PhysicsTest, WorldAddedLaterPicksUpLiveColliders) {
    Engine other;
    other.time.fixedDeltaTime = kStep;
    GameObject& box = other.CreateObject("Box");
    box.localPosition = {0, 0, 5};
    box.AddComponent<BoxCollider>();
    auto& late = other.AddSystem<PhysicsWorld>();
    EXPECT_EQ(PhysicsWorld::Current(), &late);
    RaycastHit hit;
    EXPECT_TRUE(late.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
}

TEST(LayersTest, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Rack"), -1);
    ASSERT_TRUE(Layers::SetName(9, "Rack"));
    ASSERT_TRUE(Layers::SetName(13, "InteractableObjects"));
    EXPECT_EQ(Layers::NameToLayer("Rack"), 9);
    EXPECT_EQ(Layers::LayerToName(13), "InteractableObjects");
    EXPECT_EQ(Layers::LayerToName(40), "");
    Log::SetConsole(false);
    LogCapture capture;
    // "Rack" already belongs to layer 9, and 32 lies past the last layer, 31. These two refusals
    // are the two errors counted below.
    EXPECT_FALSE(Layers::SetName(10, "Rack"));  // one name, one layer
    EXPECT_FALSE(Layers::SetName(32, "Far"));
    // An unknown name is left out of the mask with a warning, and the known ones still count: 512
    // + 8192 = 8704.
    EXPECT_EQ(LayerMask::GetMask({"Rack", "InteractableObjects", "Nowhere"}).value, (1u << 9) | (1u << 13));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Nowhere"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    // Layer 2 is the built-in "Ignore Raycast", which the default ray mask leaves out.
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(2));
    EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(13));
    // This test does not use the fixture, so it has to clear the names and switch the console back
    // on itself.
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("Rack"), -1);
    Log::SetConsole(true);
}

}  // namespace

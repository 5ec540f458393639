// The guide's machinery on a bare floor: camera pans, the path line along the walkable area and
// the screen arrow toward a goal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/Input.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/NavMesh.h"
#include "platform/NavMeshSource.h"
#include "platform/Prefs.h"
#include "tutorial/DirectionArrow.h"
#include "tutorial/PathDrawer.h"
#include "tutorial/Tutorial.h"

namespace {

namespace fs = std::filesystem;
using platform::GameObject;
using platform::Vector3;

// Checks the guide's camera pan, path line and screen arrow on a hand-built scene in place of the
// game's. GuideTest sets up the engine, the player with its camera and the guide; PathTest adds a
// floor, a wall, a walker and a line, and ArrowTest runs a table of goals. Time moves only when a
// test steps frames, so each test places a goal, steps, and then reads the transforms and flags.
// This step length is used for the frames and the fixed updates alike.
constexpr float kDt = 1.0f / 30.0f;

// The raw pointers refer to objects that belong to the engine, so they are good only until
// TearDown resets it.
class GuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsole(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run side by side out of each other's
        // folder.
        dir = fs::temp_directory_path() /
              ("toystore-guide-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        ASSERT_TRUE(platform::DataFolder::SetPath(dir));
        // The folder is set first because the prefs file is looked up in it, and the prefs are
        // made current before the engine's objects exist, so these find this test's values from
        // the start.
        prefs = platform::Prefs::Open(platform::DataFolder::PrefsFile());
        platform::Prefs::SetCurrent(prefs.get());
        engine = std::make_unique<platform::Engine>();
        engine->time.fixedDeltaTime = kDt;
        engine->AddSystem<platform::Input>();
        player = &engine->CreateObject("Player");
        camera = &engine->CreateObject("MainCamera", player);
        // As a child of the player the camera turns with the body. Its height of 1.5 makes a goal
        // at y 1.5 level with the eyes.
        camera->localPosition = {0, 1.5f, 0};
        controller = &player->AddComponent<platform::FirstPersonController>();
        controller->cameraObject = camera;
        guide = &engine->CreateObject("Tutorial").AddComponent<tutorial::Tutorial>();
        guide->mouseLook = controller;
        Frame();
    }
    // Takes things down in reverse: the engine goes while the prefs still exist, the current
    // pointer is cleared before they are freed, and the folder is removed last, when nothing uses
    // it any more.
    void TearDown() override {
        engine->Quit();
        engine.reset();
        platform::Prefs::SetCurrent(nullptr);
        prefs.reset();
        fs::remove_all(dir);
    }
    void Frame() { engine->Frame(kDt); }
    void StepFor(float seconds) {
        // Part of a frame counts as a whole one: 0.25 seconds give 8 frames, about 0.267 seconds.
        for (float t = 0; t < seconds; t += kDt) Frame();
    }
    // The goal has no parent, so its local position is also its place in the world.
    GameObject& Goal(const char* name, Vector3 at) {
        GameObject& goal = engine->CreateObject(name);
        goal.localPosition = at;
        return goal;
    }
    // Degrees between where the camera looks and the direction to the goal.
    float AimError(const GameObject& goal) const {
        const Vector3 to = (goal.Position() - camera->Position()).Normalized();
        // The dot product of two unit vectors is the cosine of the angle between them. Rounding
        // can push it just past 1, where acos gives NaN, hence the clamp.
        return std::acos(std::clamp(platform::Dot(camera->Forward(), to), -1.0f, 1.0f)) * platform::kRad2Deg;
    }

    fs::path dir;
    std::unique_ptr<platform::Prefs> prefs;
    std::unique_ptr<platform::Engine> engine;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    platform::FirstPersonController* controller = nullptr;
    tutorial::Tutorial* guide = nullptr;
};

TEST_F(GuideTest, APanAtAGoalStraightAheadEndsAtOnceAndGivesTheControlsBackHalfASecondLater) {
    GameObject& goal = Goal("Ahead", {0, 1.5f, 6});
    guide->PanTo(&goal);
    EXPECT_TRUE(guide->IsCameraPanning());
    EXPECT_TRUE(controller->pan) << "the look input is ignored while the view turns";
    Frame();
    EXPECT_LT(AimError(goal), 0.01f);
    // With the frame before it this makes about 0.43 seconds, short of the half second; the next
    // 0.2 seconds go past it.
    StepFor(0.4f);
    EXPECT_TRUE(guide->IsCameraPanning());
    StepFor(0.2f);
    EXPECT_FALSE(guide->IsCameraPanning());
    EXPECT_FALSE(controller->pan);
}

TEST_F(GuideTest, APanTowardAGoalBehindThePlayerFacesItWithinTheTimeLimit) {
    // About 169 degrees round and a little below the eyes, so both the turn and the tilt have to
    // change.
    GameObject& goal = Goal("Behind", {1, 0.2f, -5});
    guide->PanTo(&goal);
    StepFor(0.5f);
    EXPECT_GT(AimError(goal), 1.5f) << "the view turns over several frames, not at once";
    // Half a second is already gone, so the pan's whole time limit has passed after this.
    StepFor(tutorial::Tutorial::kPanTimeout);
    EXPECT_LT(AimError(goal), 0.5f);
    StepFor(tutorial::Tutorial::kPanSettleSeconds + 0.1f);
    EXPECT_FALSE(guide->IsCameraPanning());
    // The controller's look continues from where the pan left the view.
    const float yaw = controller->Yaw();
    // A controller that still held its yaw from before the pan would swing the view back in this
    // frame.
    Frame();
    EXPECT_FLOAT_EQ(controller->Yaw(), yaw);
}

TEST_F(GuideTest, APanWithoutAGoalDoesNothingAndKeepsTheControls) {
    // CameraPan takes no argument and works on target, so this is the case of a missing goal.
    guide->target = nullptr;
    const platform::Quaternion before = player->localRotation;
    guide->CameraPan();
    EXPECT_FALSE(guide->IsCameraPanning());
    EXPECT_FALSE(controller->pan);
    StepFor(0.5f);
    EXPECT_EQ(player->localRotation, before);
}

TEST_F(GuideTest, AGoalThatGoesAwayMidPanGivesTheControlsBack) {
    GameObject& goal = Goal("Box", {0, 0.5f, -6});
    guide->PanTo(&goal);
    StepFor(0.2f);
    // The goal is still behind the player at this point; the pan has to end soon after, without
    // waiting for its time limit.
    engine->Destroy(&goal);
    StepFor(0.2f);
    EXPECT_FALSE(guide->IsCameraPanning());
    EXPECT_FALSE(controller->pan);
}

TEST_F(GuideTest, StoppingAPanEndsItAndFreesTheLook) {
    GameObject& goal = Goal("Behind", {0, 1.5f, -6});
    guide->PanTo(&goal);
    StepFor(0.1f);
    // Taken before the stop and compared exactly, so even one more frame of turning would show.
    const platform::Quaternion turned = player->localRotation;
    guide->StopCameraPanning();
    StepFor(0.5f);
    EXPECT_FALSE(guide->IsCameraPanning());
    EXPECT_EQ(player->localRotation, turned) << "a stopped pan turns the view no further";
}

// --- the path line ---

class PathTest : public GuideTest {
protected:
    void SetUp() override {
        // Has to come first, as it makes the engine and the player that the rest builds on.
        GuideTest::SetUp();
        nav = &engine->AddSystem<platform::NavMesh>();
        GameObject& floor = engine->CreateObject("Floor");
        floor.localPosition = {0, -0.1f, 0};
        // The slab is 0.2 thick and centred at -0.1, so its top lies at height 0; it reaches 10 m
        // from the middle on each side.
        floor.AddComponent<platform::NavMeshSource>(platform::NavMeshSourceKind::Walkable, Vector3{20, 0.2f, 20});
        GameObject& wall = engine->CreateObject("Wall");
        wall.localPosition = {0, 1, 2};
        wall.AddComponent<platform::NavMeshSource>(platform::NavMeshSourceKind::Obstacle, Vector3{8, 2, 0.4f});
        // Both sources are in place before the bake, so the wall is cut out of the walkable floor.
        ASSERT_TRUE(nav->Bake());
        GameObject& walker = engine->CreateObject("PathWalker", player);
        GameObject& lineObject = engine->CreateObject("Line");
        line = &lineObject.AddComponent<platform::LineRenderer>();
        drawer = &lineObject.AddComponent<tutorial::PathDrawer>();
        drawer->agent = &walker;
        drawer->lineRenderer = line;
        Frame();
    }
    platform::NavMesh* nav = nullptr;
    platform::LineRenderer* line = nullptr;
    tutorial::PathDrawer* drawer = nullptr;
};

TEST_F(PathTest, TheLineFollowsTheWalkableFloorAroundAWallAboveTheFloor) {
    // The wall spans x from -4 to 4 at z 2, right across the straight way from the origin. The
    // line must go round one end, which takes a start, a corner and an end: three points or more.
    GameObject& goal = Goal("Rack", {0, 0, 6});
    drawer->target = &goal;
    Frame();
    ASSERT_TRUE(line->enabled());
    const auto& points = line->Positions();
    ASSERT_GE(points.size(), 3u) << "the way round the wall turns at least once";
    for (const Vector3& p : points) EXPECT_NEAR(p.y, drawer->yOffset, 0.05f);
    EXPECT_NEAR(points.front().z, 0, 0.3f);
    EXPECT_NEAR(points.back().z, 6, 0.3f);
    // The wall reaches to 4 m, but 3.9 is tested, so a corner that just touches its end is
    // allowed.
    for (const Vector3& p : points)
        EXPECT_FALSE(std::fabs(p.x) < 3.9f && std::fabs(p.z - 2) < 0.2f) << "a corner inside the wall";
}

TEST_F(PathTest, TheLineHidesWithoutAGoalAndComesBackWithOne) {
    drawer->target = nullptr;
    Frame();
    EXPECT_FALSE(line->enabled());
    GameObject& goal = Goal("Trash", {5, 0, -5});
    drawer->target = &goal;
    Frame();
    EXPECT_TRUE(line->enabled());
    EXPECT_GE(line->PositionCount(), 2);
}

TEST_F(PathTest, AGoalOffTheFloorKeepsTheLastLine) {
    GameObject& goal = Goal("Trash", {5, 0, -5});
    drawer->target = &goal;
    Frame();
    // A copy, not a reference, or the line would be compared with itself.
    const std::vector<Vector3> before = line->Positions();
    ASSERT_FALSE(before.empty());
    goal.localPosition = {50, 0, 50};  // far off the floor
    Frame();
    EXPECT_EQ(line->Positions(), before);
}

TEST_F(PathTest, TheWalkerIsPutBackOnThePlayerWhenPushedAway) {
    GameObject* walker = drawer->agent.Get();
    walker->localPosition = {3, 0, 3};
    Frame();
    // The walker is a child of the player, so this is its offset from the player, and one frame
    // must bring it back exactly.
    EXPECT_EQ(walker->localPosition, drawer->startLocalPosition);
}

// --- the screen arrow ---

struct ArrowCase {
    const char* what;
    Vector3 goal;
    bool shown;
    float x;      // expected sideways position (when shown)
    float angle;  // expected turn about the screen axis, degrees (when shown)
};

// Each case gets a fresh engine from GuideTest's SetUp, so no arrow is left over from the one
// before.
class ArrowTest : public GuideTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, PointsTowardTheGoalWhenItIsFarOrToTheSide) {
    const ArrowCase& c = GetParam();
    GameObject& ui = engine->CreateObject("ArrowUI");
    auto& arrow = engine->CreateObject("Arrow").AddComponent<tutorial::DirectionArrow>();
    arrow.player = player;
    arrow.arrowUI = &ui;
    GameObject& goal = Goal("Goal", c.goal);
    arrow.target = &goal;
    Frame();
    EXPECT_EQ(ui.ActiveSelf(), c.shown) << c.what;
    if (!c.shown) return;
    // The expected position is the offset of 100 times the sine of the goal's bearing. For the
    // goal at x 10, z 30 the bearing is 18.43 degrees and its sine 0.316, which gives 31.6 and a
    // turn of -18.43.
    EXPECT_NEAR(ui.localPosition.x, c.x, 0.5f) << c.what;
    // The angles come back between 0 and 360, so a turn of -90 reads as 270; above 180, 360 is
    // taken off before comparing.
    EXPECT_NEAR(ui.localRotation.EulerAngles().z > 180 ? ui.localRotation.EulerAngles().z - 360
                                                       : ui.localRotation.EulerAngles().z,
                c.angle, 0.5f)
        << c.what;
}

// The player stands at the origin facing +z; the arrow's offset is 100, its thresholds 10 degrees
// and 20 m, and anything over 15 m shows it.
INSTANTIATE_TEST_SUITE_P(
    Goals, ArrowTest,
    ::testing::Values(ArrowCase{"near, whatever the side", {5, 0, -5}, false, 0, 0},
                      ArrowCase{"far, straight ahead", {0, 0, 30}, true, 0, 0},
                      ArrowCase{"far, to the right", {30, 0, 0}, true, 100, -90},
                      ArrowCase{"far, to the left", {-30, 0, 0}, true, -100, 90},
                      ArrowCase{"far, ahead and a little right", {10, 0, 30}, true, 31.6f, -18.43f},
                      ArrowCase{"far above: height does not count", {0, 40, 1}, true, 0, 0}));

}  // namespace

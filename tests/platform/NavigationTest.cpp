/*
 * Drives navigation through a real engine: boxes become walkable or obstacle sources, a bake turns
 * them into a mesh, and agents walk across it in frames of 1/30 s. The usual order is geometry,
 * Bake, agent, SetDestination, then frames, because a destination is accepted at once but its path
 * is planned during a later frame. The fixture shares one engine and one mesh system within a
 * test, while two tests that vary the floor build a fresh engine for each case. Positions are
 * mostly judged on the horizontal plane and with slack, since the voxel grid and the crowd do not
 * give exact results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshSource.h"

using namespace platform;

namespace {

// Serves both as the engine's fixed step and as the frame length, so the two agree. Speed times
// kDt then bounds the travel in one frame: 3.5 m/s gives about 0.117 m.
constexpr float kDt = 1.0f / 30.0f;

// size is the full extent, not the half extent: a wall 12 wide centred at 0 reaches from x = -6 to
// x = 6.
struct Box {
    Vector3 center, size;
    // True when p lies inside the box grown by margin on the horizontal axes.
    bool ContainsFlat(Vector3 p, float margin) const {
        // The comparisons are strict, so a point exactly on the grown edge counts as outside. For
        // kWall with a margin of 0.15 the limits are |x| < 6.15 and |z| < 0.35.
        return std::fabs(p.x - center.x) < size.x / 2 + margin &&
               std::fabs(p.z - center.z) < size.z / 2 + margin;
    }
};

// Zeroes both heights first, so a base offset or a small height error does not count as distance
// from a goal.
float FlatDistance(Vector3 a, Vector3 b) {
    return Distance(Vector3{a.x, 0, a.z}, Vector3{b.x, 0, b.z});
}

// GoogleTest builds a new fixture object for each test, so geometry, agents and bake counts do not
// carry over from one test to the next.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.time.fixedDeltaTime = kDt;
        nav = &engine.AddSystem<NavMesh>();
    }
    void Frame() { engine.Frame(kDt); }

    // The centre goes to the object and the size to the source component. The returned object lets
    // a test move the box later and ask for a rebuild.
    GameObject& AddBox(const char* name, NavMeshSourceKind kind, Box box) {
        GameObject& o = engine.CreateObject(name);
        o.localPosition = box.center;
        o.AddComponent<NavMeshSource>(kind, box.size);
        return o;
    }
    // A 20 x 20 m floor whose top is at height 0.
    void AddFloor() { AddBox("Floor", NavMeshSourceKind::Walkable, {{0, -0.1f, 0}, {20, 0.2f, 20}}); }
    GameObject& AddObstacle(const char* name, Box box) {
        return AddBox(name, NavMeshSourceKind::Obstacle, box);
    }

    // The position must be set before the component is added: once a mesh is baked, the agent is
    // expected to be on it as soon as this returns, and tests check IsOnNavMesh without running a
    // frame.
    NavMeshAgent& AddAgent(const char* name, Vector3 at) {
        GameObject& o = engine.CreateObject(name);
        o.localPosition = at;
        return o.AddComponent<NavMeshAgent>();
    }
    // Distance alone is not enough. It is infinite while a path is pending but 0 when there is no
    // path at all, so without HasPath an idle agent would count as arrived.
    static bool Arrived(const NavMeshAgent& a) {
        return !a.PathPending() && a.HasPath() && a.RemainingDistance() <= a.stoppingDistance;
    }

    Engine engine;
    // Borrowed from engine, which SetUp asks to create the system, so the fixture does not delete
    // it.
    NavMesh* nav = nullptr;
};

// A wall across the middle of the floor with a walkway round each end.
const Box kWall{{0, 1, 0}, {12, 2, 0.4f}};

TEST_F(NavigationTest, AgentsWalkAroundAWallWithoutEnteringIt) {
    AddFloor();
    AddObstacle("Wall", kWall);
    ASSERT_TRUE(nav->Bake());
    EXPECT_GT(nav->PolygonCount(), 0);

    struct Walk {
        Vector3 from, to;
    };
    // The two walks mirror each other in x, so the agents' ways can cross. For each walk both ends
    // of the wall are equally far, so the test must not depend on which end is chosen.
    const Walk walks[] = {{{-1, 0, -5}, {1, 0, 5}}, {{1, 0, -5}, {-1, 0, 5}}};
    std::vector<NavMeshAgent*> agents;
    for (const Walk& w : walks) {
        NavMeshAgent& a = AddAgent("Shopper", w.from);
        a.stoppingDistance = 0.2f;
        ASSERT_TRUE(a.IsOnNavMesh());
        ASSERT_TRUE(a.SetDestination(w.to));
        agents.push_back(&a);
    }
    float widest = 0;
    float closest = std::numeric_limits<float>::infinity();
    // The condition doubles as a probe: besides deciding when to stop, it records clearance and
    // extremes along the walk, which a check at the end would miss.
    bool done = engine.RunUntil(
        [&] {
            for (NavMeshAgent* a : agents) {
                const Vector3 p = a->gameObject().Position();
                // The mesh keeps a radius (0.3 m) clear of the wall; allow a voxel of slack.
                EXPECT_FALSE(kWall.ContainsFlat(p, 0.15f)) << "inside the wall at " << p.x << ", " << p.z;
                // The absolute value accepts a detour round either end.
                widest = std::max(widest, std::fabs(p.x));
            }
            closest = std::min(closest, FlatDistance(agents[0]->gameObject().Position(),
                                                     agents[1]->gameObject().Position()));
            return Arrived(*agents[0]) && Arrived(*agents[1]);
        },
        900);
    ASSERT_TRUE(done);
    EXPECT_GT(widest, kWall.size.x / 2);  // went round an end of the wall
    EXPECT_GT(closest, 0.3f);             // never walked through each other
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_LT(FlatDistance(agents[i]->gameObject().Position(), walks[i].to), 0.5f);
        EXPECT_NEAR(agents[i]->gameObject().Position().y, 0, 0.005f);
    }
}

TEST_F(NavigationTest, AgentsWalkingHeadOnSidestepEachOther) {
    AddFloor();
    ASSERT_TRUE(nav->Bake());
    // Both agents use the line z = 0 in opposite directions. Without avoidance they would meet
    // near x = 0 and the smallest distance would drop far below the 0.4 m demanded at the end.
    NavMeshAgent& a = AddAgent("A", {-6, 0, 0});
    NavMeshAgent& b = AddAgent("B", {6, 0, 0});
    a.stoppingDistance = b.stoppingDistance = 0.2f;
    ASSERT_TRUE(a.SetDestination({6, 0, 0}));
    ASSERT_TRUE(b.SetDestination({-6, 0, 0}));
    float closest = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            closest = std::min(closest, FlatDistance(a.gameObject().Position(), b.gameObject().Position()));
            return Arrived(a) && Arrived(b);
        },
        900));
    EXPECT_GT(closest, 0.4f);
}

TEST_F(NavigationTest, PathIsPendingUntilTheCrowdPlansItAndDistanceFollowsThePath) {
    AddFloor();
    AddObstacle("Wall", kWall);
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {0, 0, -3});
    const Vector3 goal{0, 0, 3};
    ASSERT_TRUE(a.SetDestination(goal));
    EXPECT_TRUE(a.PathPending());
    // Infinity rather than 0 while planning, so a caller that only compares the distance with a
    // threshold cannot take a new order for a finished one.
    EXPECT_TRUE(std::isinf(a.RemainingDistance()));
    Frame();
    ASSERT_FALSE(a.PathPending());
    ASSERT_TRUE(a.HasPath());
    EXPECT_EQ(a.PathStatus(), NavMeshPathStatus::Complete);

    NavMeshPath path;
    // Planned separately from where the agent stands after its first frame, so that the length can
    // be compared with what the agent itself reports.
    ASSERT_TRUE(nav->CalculatePath(a.gameObject().Position(), goal, path));
    float length = 0;
    // Adds up the legs between neighbouring corners. The wall ends at x = 6, so even two straight
    // legs of sqrt(6 * 6 + 3 * 3), about 6.7 m each, come to 13.4 m.
    for (size_t i = 1; i < path.corners.size(); ++i) length += Distance(path.corners[i - 1], path.corners[i]);
    // Round the wall end is far longer than the 6 m straight through it.
    EXPECT_GT(length, 12.0f);
    EXPECT_NEAR(a.RemainingDistance(), length, 0.5f);

    // Dropping the path sets the distance to 0, not back to infinity, so 0 can mean either "there"
    // or "no path" and HasPath has to tell them apart.
    a.ResetPath();
    EXPECT_FALSE(a.HasPath());
    EXPECT_EQ(a.RemainingDistance(), 0);
    EXPECT_EQ(a.PathStatus(), NavMeshPathStatus::Invalid);
}

TEST_F(NavigationTest, StoppingDistanceBrakesShortOfTheGoal) {
    AddFloor();
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {-8, 0, 0});
    a.stoppingDistance = 2;
    const Vector3 goal{8, 0, 0};
    ASSERT_TRUE(a.SetDestination(goal));
    ASSERT_TRUE(engine.RunUntil([&] { return Arrived(a); }, 600));
    // Arrived turns true on entering the 2 m radius, when the agent may still be moving. The extra
    // second lets it finish braking before position and velocity are measured.
    engine.RunFor(1.0);
    const float left = FlatDistance(a.gameObject().Position(), goal);
    EXPECT_LE(left, 2.05f);
    EXPECT_GT(left, 0.8f);  // it braked instead of walking on to the goal
    EXPECT_LT(a.Velocity().Magnitude(), 0.05f);
    // Coming to rest does not clear the path. Arrived relies on this, as it would turn false again
    // otherwise.
    EXPECT_TRUE(a.HasPath());
}

TEST_F(NavigationTest, SlowWalkersStepRightOntoTheirDestination) {
    AddFloor();
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {-4, 0, 0});
    // At 1.2 m/s a frame covers 0.04 m, more than the 0.01 m window checked below. Steps of full
    // length could pass over that window, so the agent has to land on the goal itself.
    a.speed = 1.2f;
    const Vector3 goal{4, 0, 0};
    ASSERT_TRUE(a.SetDestination(goal));
    ASSERT_TRUE(engine.RunUntil([&] { return !a.PathPending() && a.RemainingDistance() < 0.1f; }, 600));
    // From 10 cm out, a check as tight as one centimetre passes within a few frames.
    EXPECT_TRUE(engine.RunUntil([&] { return a.RemainingDistance() <= 0.01f; }, 10));
    EXPECT_LT(FlatDistance(a.gameObject().Position(), goal), 0.01f);
    EXPECT_TRUE(a.HasPath());
}

// floorTop is the height of the walkable surface and baseOffset the height of the object's origin
// above it, so the origin belongs at their sum.
struct Ground {
    const char* what;
    float floorTop;
    float baseOffset;
};

TEST_F(NavigationTest, AgentsStandOnTheFloorAtTheirBaseOffset) {
    const Ground cases[] = {
        {"floor at zero", 0, 0}, {"raised floor", 0.73f, 0}, {"origin at the hips", 0, 1}};
    for (const Ground& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine per case keeps the floor of the previous case out of the bake.
        Engine fresh;
        NavMesh& mesh = fresh.AddSystem<NavMesh>();
        GameObject& floor = fresh.CreateObject("Floor");
        // The floor is 0.2 thick, so its centre lies 0.1 below the wanted top: a top of 0.73 needs
        // a centre at 0.63.
        floor.localPosition = {0, c.floorTop - 0.1f, 0};
        floor.AddComponent<NavMeshSource>(NavMeshSourceKind::Walkable, Vector3{20, 0.2f, 20});
        ASSERT_TRUE(mesh.Bake());
        GameObject& o = fresh.CreateObject("Shopper");
        o.localPosition = {-4, c.floorTop + c.baseOffset, 0};
        NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
        // Set only after the component has been added. In the hips case the agent is therefore
        // added with its origin 1 m above the floor and must still count as on the mesh.
        a.baseOffset = c.baseOffset;
        ASSERT_TRUE(a.IsOnNavMesh());
        ASSERT_TRUE(a.SetDestination({4, c.floorTop, 0}));
        for (int i = 0; i < 30; ++i) {
            fresh.Frame(kDt);
            EXPECT_NEAR(o.Position().y, c.floorTop + c.baseOffset, 0.005f);
        }
        // Shows that the heights above were taken while walking: more than 2 m covered in 30
        // frames, which is one second.
        EXPECT_GT(o.Position().x, -2.0f);
    }
}

struct Step {
    float height;
    NavMeshPathStatus status;
};

TEST_F(NavigationTest, StepsUpToTheClimbHeightAreWalkable) {
    // Two floors meet at x = 0 with a rise of c.height between them. A rise of 0.2 joins them into
    // one route, while 0.5 leaves the upper floor out of reach and the path ends early.
    for (Step c : {Step{0.2f, NavMeshPathStatus::Complete}, Step{0.5f, NavMeshPathStatus::Partial}}) {
        SCOPED_TRACE(c.height);
        Engine fresh;
        NavMesh& mesh = fresh.AddSystem<NavMesh>();
        GameObject& low = fresh.CreateObject("Low");
        low.localPosition = {-5, -0.1f, 0};
        low.AddComponent<NavMeshSource>(NavMeshSourceKind::Walkable, Vector3{10, 0.2f, 10});
        GameObject& high = fresh.CreateObject("High");
        high.localPosition = {5, c.height - 0.1f, 0};
        high.AddComponent<NavMeshSource>(NavMeshSourceKind::Walkable, Vector3{10, 0.2f, 10});
        ASSERT_TRUE(mesh.Bake());
        NavMeshPath path;
        // This returns true for a partial path as well, so success alone does not mean the goal
        // can be reached and the status must be read.
        ASSERT_TRUE(mesh.CalculatePath({-5, 0, 0}, {5, c.height, 0}, path));
        EXPECT_EQ(path.status, c.status);
    }
}

// warning is a fragment of the message SetDestination logs, whereas pathStatus is what a separate
// CalculatePath to the same target reports.
struct Unreachable {
    const char* what;
    Vector3 target;
    const char* warning;
    NavMeshPathStatus pathStatus;
};

TEST_F(NavigationTest, UnreachableDestinationsAreRefusedAndKeepTheCurrentPath) {
    AddFloor();
    // A closed room in one corner of the floor.
    AddObstacle("RoomN", {{6, 1, 8}, {4.4f, 2, 0.2f}});
    // The walls stand 2 m from the room's centre at (6, 6). Each is 4.4 long and spans 3.8 to 8.2,
    // past the outer faces of its neighbours at 3.9 and 8.1, so the corners leave no gap.
    AddObstacle("RoomS", {{6, 1, 4}, {4.4f, 2, 0.2f}});
    AddObstacle("RoomW", {{4, 1, 6}, {0.2f, 2, 4.4f}});
    AddObstacle("RoomE", {{8, 1, 6}, {0.2f, 2, 4.4f}});
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {-5, 0, -5});
    const Vector3 reachable{-5, 0, 5};
    ASSERT_TRUE(a.SetDestination(reachable));
    // Lets the first path be planned, so the refusals below are tried against an established path
    // and not a pending one.
    Frame();

    const Unreachable cases[] = {
        {"inside the closed room", {6, 0, 6}, "cannot be reached", NavMeshPathStatus::Partial},
        {"far off the mesh", {60, 0, 60}, "no walkable point", NavMeshPathStatus::Invalid},
    };
    for (const Unreachable& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so a message from the previous case cannot satisfy this
        // one's check.
        LogCapture log;
        EXPECT_FALSE(a.SetDestination(c.target));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        EXPECT_TRUE(a.HasPath());
        EXPECT_LT(FlatDistance(a.Destination(), reachable), 0.05f);

        NavMeshPath path;
        // Unlike SetDestination, which refuses both targets, this hands back the partial route to
        // the closed room. Only the target off the mesh yields no corners.
        const bool found = nav->CalculatePath(a.gameObject().Position(), c.target, path);
        EXPECT_EQ(path.status, c.pathStatus);
        if (c.pathStatus == NavMeshPathStatus::Partial) {
            ASSERT_TRUE(found);
            ASSERT_FALSE(path.corners.empty());
            // The path stops outside the room, as close as it can get.
            EXPECT_GT(FlatDistance(path.corners.back(), c.target), 1.5f);
            // The outer wall face is 2.1 m from the room's centre and the mesh keeps 0.3 m clear
            // of it, so the nearest stop is about 2.4 m away.
            EXPECT_LT(FlatDistance(path.corners.back(), c.target), 3.0f);
        } else {
            EXPECT_FALSE(found);
            EXPECT_TRUE(path.corners.empty());
        }
    }
}

// hit is the expected outcome: whether a walkable point lies within maxDistance of point, height
// included. From 5 m above the floor a reach of 2 finds nothing.
struct Sample {
    const char* what;
    Vector3 point;
    float maxDistance;
    bool hit;
};

TEST_F(NavigationTest, SamplePositionFindsTheNearestWalkablePoint) {
    AddFloor();
    AddObstacle("Wall", kWall);
    ASSERT_TRUE(nav->Bake());
    const Sample cases[] = {
        {"above the floor", {3, 1, 3}, 2, true},
        {"inside the wall", {2, 0.5f, 0}, 2, true},
        {"too high above the floor", {3, 5, 3}, 2, false},
        {"far beyond the floor", {50, 0, 50}, 2, false},
    };
    for (const Sample& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_EQ(nav->SamplePosition(c.point, c.maxDistance, hit), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.y, 0, 0.005f);
        // The reported distance is three-dimensional and measured from the query point, so (3, 1,
        // 3) above the floor gives 1, not 0.
        EXPECT_NEAR(hit.distance, Distance(hit.position, c.point), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_FALSE(kWall.ContainsFlat(hit.position, 0.15f));
        NavMeshHit again;
        // Sampling a result again with a reach of only 5 cm must give the same point, which shows
        // that the first answer really lies on the mesh.
        ASSERT_TRUE(nav->SamplePosition(hit.position, 0.05f, again));
        EXPECT_LT(Distance(again.position, hit.position), 0.01f);
    }
    NavMeshHit above;
    ASSERT_TRUE(nav->SamplePosition({3, 1, 3}, 2, above));
    EXPECT_LT(FlatDistance(above.position, {3, 0, 3}), 0.01f);  // straight down
    NavMeshHit inWall;
    ASSERT_TRUE(nav->SamplePosition({2, 0.5f, 0}, 2, inWall));
    // Half the wall's depth plus the agent radius is 0.2 + 0.3 = 0.5, and 0.12 allows for the
    // grid. The query lies midway between the two faces, so either sign of z is right.
    EXPECT_NEAR(std::fabs(inWall.position.z), kWall.size.z / 2 + 0.3f, 0.12f);  // just off the wall face
}

// Samples the segment about every 2 cm, both ends included: 1 m gives 50 steps and 51 points. At
// least one step is forced, because a segment of length zero would otherwise divide by zero.
bool SegmentCrosses(const Box& box, Vector3 a, Vector3 b, float margin) {
    const int steps = std::max(1, static_cast<int>(Distance(a, b) / 0.02f));
    for (int i = 0; i <= steps; ++i)
        if (box.ContainsFlat(Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)), margin))
            return true;
    return false;
}

TEST_F(NavigationTest, CalculatePathCornersRunFromStartToGoalAroundTheWall) {
    AddFloor();
    AddObstacle("Wall", kWall);
    ASSERT_TRUE(nav->Bake());
    const Vector3 from{-1, 0, -5}, to{1, 0, 5};
    NavMeshPath path;
    ASSERT_TRUE(nav->CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // A straight route has two corners, its start and its goal, so a detour needs at least one
    // more.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(FlatDistance(path.corners.front(), from), 0.01f);
    EXPECT_LT(FlatDistance(path.corners.back(), to), 0.01f);
    bool roundAnEnd = false;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(SegmentCrosses(kWall, path.corners[i - 1], path.corners[i], 0.15f)) << "segment " << i;
        roundAnEnd |= std::fabs(path.corners[i].x) > kWall.size.x / 2;
    }
    EXPECT_TRUE(roundAnEnd);

    NavMeshPath offMesh;
    // Here the start is off the mesh and the goal is fine; this must fail as cleanly as an
    // unreachable goal, with no corners left in the result.
    EXPECT_FALSE(nav->CalculatePath({40, 0, 40}, to, offMesh));
    EXPECT_EQ(offMesh.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(offMesh.corners.empty());
}

TEST_F(NavigationTest, IsStoppedFreezesTheAgentAndKeepsItsPath) {
    AddFloor();
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {-8, 0, -8});
    a.stoppingDistance = 0.2f;
    ASSERT_TRUE(a.SetDestination({8, 0, 8}));
    for (int i = 0; i < 20; ++i) Frame();
    // Guards the rest of the test, since freezing an agent that already stands still would prove
    // nothing.
    ASSERT_GT(a.Velocity().Magnitude(), 1.0f);
    a.isStopped = true;
    // The stop gets one frame to take effect before the position to hold is recorded.
    Frame();
    const Vector3 held = a.gameObject().Position();
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_LT(Distance(a.gameObject().Position(), held), 1e-4f);
    }
    EXPECT_LT(a.Velocity().Magnitude(), 1e-4f);
    EXPECT_TRUE(a.HasPath());
    EXPECT_FALSE(Arrived(a));
    a.isStopped = false;
    // Clearing the flag is enough to walk on. No new SetDestination is given, so the kept path
    // must still be usable.
    EXPECT_TRUE(engine.RunUntil([&] { return Arrived(a); }, 600));
}

TEST_F(NavigationTest, WarpMovesTheAgentAndDropsItsPath) {
    AddFloor();
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {-5, 0, -5});
    ASSERT_TRUE(a.SetDestination({5, 0, -5}));
    for (int i = 0; i < 10; ++i) Frame();

    // The target is 0.2 m above the floor, and the agent has to be put down on the mesh at height
    // 0, not left hanging where it was asked for.
    EXPECT_TRUE(a.Warp({3, 0.2f, 6}));
    EXPECT_LT(FlatDistance(a.gameObject().Position(), {3, 0, 6}), 0.01f);
    EXPECT_NEAR(a.gameObject().Position().y, 0, 0.005f);
    EXPECT_FALSE(a.HasPath());
    EXPECT_TRUE(a.IsOnNavMesh());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_LT(FlatDistance(a.gameObject().Position(), {3, 0, 6}), 0.3f);  // coasts to a stop, goes nowhere

    const Vector3 before = a.gameObject().Position();
    LogCapture log;
    EXPECT_FALSE(a.Warp({60, 0, 60}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot warp"));
    EXPECT_EQ(a.gameObject().Position(), before);
    EXPECT_TRUE(a.IsOnNavMesh());
}

TEST_F(NavigationTest, MovingTheObjectByHandCarriesOnFromThere) {
    AddFloor();
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {-8, 0, 0});
    a.stoppingDistance = 0.2f;
    const Vector3 goal{8, 0, 0};
    ASSERT_TRUE(a.SetDestination(goal));
    for (int i = 0; i < 10; ++i) Frame();
    a.gameObject().SetPosition({0, 0, 6});
    Frame();
    // One frame later the agent may be a single step from its new place. Anything more would mean
    // it had been pulled back towards where the crowd last had it.
    EXPECT_LT(FlatDistance(a.gameObject().Position(), {0, 0, 6}), a.speed * kDt + 0.01f);
    EXPECT_TRUE(a.HasPath());
    ASSERT_TRUE(engine.RunUntil([&] { return Arrived(a); }, 600));
    EXPECT_LT(FlatDistance(a.gameObject().Position(), goal), 0.5f);
}

TEST_F(NavigationTest, AgentsKeepToTheirSpeedAndTurnTowardsWhereTheyWalk) {
    AddFloor();
    ASSERT_TRUE(nav->Bake());
    for (float speed : {1.2f, 3.5f}) {
        SCOPED_TRACE(speed);
        NavMeshAgent& a = AddAgent("Shopper", {-8, 0, 0});
        a.gameObject().SetRotation(Quaternion::Euler(0, -90, 0));  // facing away from the goal
        a.speed = speed;
        ASSERT_TRUE(a.SetDestination({8, 0, 0}));
        float fastest = 0;
        float biggestTurn = 0;
        Vector3 last = a.gameObject().Position();
        for (int i = 0; i < 90; ++i) {
            const Quaternion before = a.gameObject().Rotation();
            Frame();
            biggestTurn = std::max(biggestTurn, Angle(before, a.gameObject().Rotation()));
            // Travel per frame divided by kDt is the real speed: 0.04 m in 1/30 s is 1.2 m/s. It
            // is taken from positions, not from the agent's own Velocity.
            fastest = std::max(fastest, FlatDistance(a.gameObject().Position(), last) / kDt);
            last = a.gameObject().Position();
        }
        EXPECT_LE(fastest, speed * 1.02f);
        // The lower bound matters too, as an agent that barely moved would pass the upper one.
        EXPECT_GE(fastest, speed * 0.9f);
        EXPECT_LE(biggestTurn, a.angularSpeed * kDt + 0.05f);  // turns gradually
        const Vector3 facing = a.gameObject().Forward();
        EXPECT_GT(Dot(facing, Vector3::Right()), 0.95f);  // and ends up facing the way it walks
        // The next round spawns at the same point, so this agent is removed and a frame run first.
        // Otherwise the two would crowd each other and spoil the measurements.
        engine.Destroy(&a.gameObject());
        Frame();
    }

    NavMeshAgent& still = AddAgent("Upright", {-8, 0, 3});
    // The agent still moves but leaves the object's rotation alone, so it walks sideways here and
    // the rotation must stay the identity.
    still.updateRotation = false;
    ASSERT_TRUE(still.SetDestination({8, 0, 3}));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(still.gameObject().Position().x, -6.0f);
    EXPECT_EQ(still.gameObject().Rotation(), Quaternion::Identity());
}

TEST_F(NavigationTest, RebuildAfterMovingAnObstacleOpensANewRoute) {
    AddFloor();
    // A wall across the whole floor with a doorway that a crate blocks.
    AddObstacle("WallWest", {{-5.5f, 1, 0}, {9, 2, 0.4f}});
    // The walls end at x = -1 and x = 1, leaving a 2 m doorway. The crate is 2.2 m wide and covers
    // all of it.
    AddObstacle("WallEast", {{5.5f, 1, 0}, {9, 2, 0.4f}});
    GameObject& crate = AddObstacle("Crate", {{0, 0.5f, 0}, {2.2f, 1, 1}});
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {0, 0, -5});
    a.stoppingDistance = 0.2f;
    const Vector3 goal{0, 0, 5};
    {
        LogCapture log;
        EXPECT_FALSE(a.SetDestination(goal));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be reached"));
    }

    crate.SetPosition({6, 0.5f, -6});
    const int bakes = nav->BakeCount();
    // Several requests before the end of a frame are merged, so the bake count rises by one, not
    // by three.
    nav->RequestRebuild();
    nav->RequestRebuild();
    nav->RequestRebuild();
    EXPECT_FALSE(a.SetDestination(goal));  // the old mesh holds until the frame ends
    Frame();
    EXPECT_EQ(nav->BakeCount(), bakes + 1);
    EXPECT_FALSE(nav->RebuildRequested());
    ASSERT_TRUE(a.SetDestination(goal));
    bool throughDoor = false;
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            const Vector3 p = a.gameObject().Position();
            // Half the wall's depth is 0.2 and half the doorway 1.0, so this is true only while
            // the agent stands within the opening itself.
            throughDoor |= std::fabs(p.z) < 0.2f && std::fabs(p.x) < 1.0f;
            return Arrived(a);
        },
        600));
    EXPECT_TRUE(throughDoor);
}

TEST_F(NavigationTest, AgentsKeepWalkingThroughARebake) {
    AddFloor();
    AddObstacle("Wall", kWall);
    // Stands in a far corner and moves to another, away from the agent's route. The rebuild then
    // replaces the mesh under a walking agent without giving it a reason to change course.
    GameObject& stool = AddObstacle("Stool", {{-8, 0.3f, 8}, {0.5f, 0.6f, 0.5f}});
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {2, 0, -5});
    a.stoppingDistance = 0.2f;
    const Vector3 goal{-2, 0, 5};
    ASSERT_TRUE(a.SetDestination(goal));
    for (int i = 0; i < 30; ++i) Frame();
    const int bakes = nav->BakeCount();
    Vector3 last = a.gameObject().Position();
    stool.SetPosition({8, 0.3f, 8});
    nav->RequestRebuild();
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            const Vector3 p = a.gameObject().Position();
            // Holds for every frame checked, including the one in which the mesh is replaced: at
            // most one step of travel plus 2 cm. Being put back on the new mesh must not shift the
            // agent visibly.
            EXPECT_LT(FlatDistance(p, last), a.speed * kDt + 0.02f) << "jumped";
            last = p;
            return Arrived(a);
        },
        600));
    EXPECT_EQ(nav->BakeCount(), bakes + 1);
    EXPECT_LT(FlatDistance(a.gameObject().Position(), goal), 0.5f);
}

TEST_F(NavigationTest, AgentOffTheMeshIsLoggedAndCannotTakeADestination) {
    AddFloor();
    NavMeshAgent& early = AddAgent("Early", {40, 0, 40});  // before the bake
    // Capture starts after Early was added, so its warning must come from the bake. Late arrives
    // when the mesh exists and is reported on being added.
    LogCapture log;
    ASSERT_TRUE(nav->Bake());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Early' is not on the navigation mesh"));
    NavMeshAgent& late = AddAgent("Late", {0, 0, 30});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Late' is not on the navigation mesh"));
    for (NavMeshAgent* a : {&early, &late}) {
        EXPECT_FALSE(a->IsOnNavMesh());
        // The earlier warnings contain the same words, so without clearing them the check below
        // would pass even if SetDestination logged nothing.
        log.Clear();
        EXPECT_FALSE(a->SetDestination({0, 0, 0}));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not on the navigation mesh"));
    }
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(late.gameObject().Position(), (Vector3{0, 0, 30}));

    // Walked onto the floor by hand, it joins the mesh.
    late.gameObject().SetPosition({0, 0, 3});
    // The agent notices its new position during a frame, so it cannot be expected on the mesh
    // right after the move.
    Frame();
    EXPECT_TRUE(late.IsOnNavMesh());
    EXPECT_TRUE(late.SetDestination({3, 0, 3}));
}

TEST_F(NavigationTest, NoGeometryLeavesAnEmptyMeshAndNothingBreaks) {
    NavMeshAgent& a = AddAgent("Shopper", {0, 0, 0});
    LogCapture log;
    EXPECT_FALSE(nav->Bake());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no walkable geometry"));
    EXPECT_FALSE(nav->HasMesh());
    EXPECT_EQ(nav->PolygonCount(), 0);
    EXPECT_FALSE(a.IsOnNavMesh());
    // With no mesh, orders and queries answer false, or 0 for the distance, so callers can use
    // them before any floor exists.
    EXPECT_FALSE(a.SetDestination({1, 0, 1}));
    EXPECT_FALSE(a.Warp({1, 0, 1}));
    EXPECT_FALSE(a.PathPending());
    EXPECT_FALSE(a.HasPath());
    EXPECT_EQ(a.RemainingDistance(), 0);
    NavMeshHit hit;
    EXPECT_FALSE(nav->SamplePosition({0, 0, 0}, 5, hit));
    NavMeshPath path;
    EXPECT_FALSE(nav->CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(a.gameObject().Position(), Vector3::Zero());
}

// Floors too far apart for the voxel grid are refused before any allocation, however far:
// counted in ints, the grid size once overflowed to a negative count that passed the check.
TEST_F(NavigationTest, FloorsTooFarApartForTheGridAreRefusedAtAnyDistance) {
    for (float far : {1e3f, 1e5f, 1e7f, 1e9f}) {
        SCOPED_TRACE(far);
        // Boxes from earlier rounds stay in the engine, so they are switched off to keep them out
        // of this bake.
        for (NavMeshSource* src : engine.FindObjectsOfType<NavMeshSource>()) src->gameObject().SetActive(false);
        AddBox("Near", NavMeshSourceKind::Walkable, {{0, -0.1f, 0}, {2, 0.2f, 2}});
        // The size grows with the distance, from 1 m to 1000 km. At 1e9 neighbouring floats are 64
        // apart, so a box of a few metres would collapse to nothing and no longer test the grid
        // limit.
        AddBox("Far", NavMeshSourceKind::Walkable, {{far, -0.1f, -far}, {far / 1000, 0.2f, far / 1000}});
        LogCapture log;
        EXPECT_FALSE(nav->Bake());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "too large"));
        EXPECT_FALSE(nav->HasMesh());
    }
}

TEST_F(NavigationTest, SourcesWithoutAreaAreSkippedAndTheRestBakes) {
    AddFloor();
    // Pole and Sliver have two zero extents, which leaves a line without any face. A single zero
    // extent still leaves a usable face, as the plane and the sheet in the next test show.
    AddObstacle("Pole", {{3, 1, 3}, {0, 0, 2}});
    AddBox("Sliver", NavMeshSourceKind::Walkable, {{-3, 0, -3}, {0, 0.5f, 0}});
    // Comparisons with NaN are false, so a plain test for size <= 0 would let this one through.
    AddObstacle("Broken", {{3, 1, -3}, {std::numeric_limits<float>::quiet_NaN(), 1, 1}});
    AddObstacle("Inside out", {{-3, 1, 3}, {-1, 1, 1}});
    LogCapture log;
    ASSERT_TRUE(nav->Bake());
    for (const char* name : {"'Pole'", "'Sliver'", "'Broken'", "'Inside out'"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("source ") + name + " skipped")) << name;
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "'Floor'"));
    NavMeshHit hit;
    EXPECT_TRUE(nav->SamplePosition({3, 0, 3}, 0.1f, hit));  // the pole blocks nothing
}

TEST_F(NavigationTest, ThinWallsAndFlatFloorsWork) {
    AddBox("Plane", NavMeshSourceKind::Walkable, {{0, 0, 0}, {20, 0, 20}});
    const Box sheet{{0, 1, 0}, {12, 2, 0}};
    AddObstacle("Sheet", sheet);
    ASSERT_TRUE(nav->Bake());
    NavMeshPath path;
    ASSERT_TRUE(nav->CalculatePath({0, 0, -4}, {0, 0, 4}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The sheet has no depth, and with the strict comparison in ContainsFlat a margin of 0 could
    // never report a crossing. The 0.1 m margin makes it a strip 0.2 m deep, wide enough for
    // samples 2 cm apart.
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(SegmentCrosses(sheet, path.corners[i - 1], path.corners[i], 0.1f)) << "segment " << i;
}

TEST_F(NavigationTest, FurnitureTopsAndTheirInsidesAreNotWalkable) {
    AddFloor();
    // A wide counter: its top is flat, roomy and a step too high; its inside is hollow to Recast.
    const Box counter{{0, 1, 0}, {6, 2, 4}};
    AddObstacle("Counter", counter);
    ASSERT_TRUE(nav->Bake());
    // One point on top, one at floor level and one inside off centre. From the top the nearest
    // floor is 2.3 m sideways and 2 m down, about 3.05 m, so a reach of 4 suffices.
    for (Vector3 p : {Vector3{0, 2, 0}, Vector3{0, 0, 0}, Vector3{1.5f, 0.5f, 0.5f}}) {
        NavMeshHit hit;
        ASSERT_TRUE(nav->SamplePosition(p, 4, hit));
        EXPECT_FALSE(counter.ContainsFlat(hit.position, 0.15f)) << hit.position.x << ", " << hit.position.z;
        EXPECT_NEAR(hit.position.y, 0, 0.005f);
    }
}

TEST_F(NavigationTest, LoadingASceneBakesOnceAndPlacesItsAgents) {
    engine.RegisterScene("shop", [](Engine& e) {
        GameObject& floor = e.CreateObject("Floor");
        floor.localPosition = {0, -0.1f, 0};
        floor.AddComponent<NavMeshSource>(NavMeshSourceKind::Walkable, Vector3{20, 0.2f, 20});
        // Four shelves at x = -6, -2, 2 and 6, each 1 m wide, leave aisles of 3 m between them.
        for (int i = 0; i < 4; ++i) {
            GameObject& shelf = e.CreateObject("Shelf");
            shelf.localPosition = {-6.0f + 4.0f * static_cast<float>(i), 1, 0};
            shelf.AddComponent<NavMeshSource>(NavMeshSourceKind::Obstacle, Vector3{1, 2, 4});
        }
        GameObject& shopper = e.CreateObject("Shopper");
        shopper.localPosition = {0, 0, -6};
        shopper.AddComponent<NavMeshAgent>();
    });
    engine.LoadScene("shop");
    // Nothing here calls Bake. Loading must do it, once for all five sources, and must also place
    // the shopper, which was added before there was a mesh.
    Frame();
    EXPECT_TRUE(nav->HasMesh());
    EXPECT_EQ(nav->BakeCount(), 1);
    NavMeshAgent* shopper = engine.FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(shopper, nullptr);
    EXPECT_TRUE(shopper->IsOnNavMesh());
    EXPECT_TRUE(shopper->SetDestination({0, 0, 6}));

    // Selling a shelf (destroying it) rebakes by itself.
    engine.Destroy(engine.Find("Shelf"));
    Frame();
    EXPECT_EQ(nav->BakeCount(), 2);
    // The destination was accepted before the rebake and must survive it.
    EXPECT_TRUE(shopper->HasPath());
}

TEST_F(NavigationTest, SwitchedOffAgentsStandStillAndRejoinWhenSwitchedOn) {
    AddFloor();
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent& a = AddAgent("Shopper", {-5, 0, 0});
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    for (int i = 0; i < 10; ++i) Frame();
    a.SetEnabled(false);
    // Switching off takes effect at once, without a frame, and so does switching on again below.
    EXPECT_FALSE(a.IsOnNavMesh());
    const Vector3 held = a.gameObject().Position();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(a.gameObject().Position(), held);
    a.SetEnabled(true);
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());  // a fresh start, as after being spawned
    EXPECT_TRUE(a.SetDestination({5, 0, 0}));

    NavMeshAgent& other = AddAgent("Other", {-5, 0, 2});
    ASSERT_TRUE(other.SetDestination({5, 0, 2}));
    Frame();
    engine.Destroy(&other.gameObject());
    // The crowd has to run on after losing a member, and removing one agent must not take the
    // remaining one off the mesh.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(a.IsOnNavMesh());
}

// Uses a plain TEST because the fixture's SetUp would add the very system that has to be absent
// here.
TEST(NavigationNoSystemTest, AgentWithoutANavigationSystemWarnsAndStandsStill) {
    Engine engine;
    GameObject& o = engine.CreateObject("Shopper");
    LogCapture log;
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no navigation system"));
    EXPECT_FALSE(a.SetDestination({1, 0, 1}));
    EXPECT_FALSE(a.IsOnNavMesh());
    engine.Frame(kDt);
    EXPECT_EQ(o.Position(), Vector3::Zero());
}

}  // namespace

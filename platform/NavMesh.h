#pragma once
// The navigation system: bakes the walkable area from the scene's NavMeshSource boxes, answers
// nearest-point and path queries, and moves every NavMeshAgent once per frame (game time) with
// crowd steering and avoidance. Add it with engine.AddSystem<NavMesh>(). It rebakes by itself at
// the end of a frame in which sources appeared or went away (a scene loading, furniture bought
// or sold); moving furniture needs RequestRebuild(), as the mesh cannot tell a drag from a drop.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"

namespace platform {

class Engine;
class NavMeshAgent;
class NavMeshSource;

// Sizes are in metres, angles in degrees. The defaults fit adult shoppers in a shop.
struct NavMeshBuildSettings {
    float agentRadius = 0.3f;    // the mesh keeps this far from walls and furniture
    float agentHeight = 1.8f;    // clearance needed under anything overhead
    float agentMaxClimb = 0.3f;  // highest step walked up or down
    float agentMaxSlope = 45.0f;
    float cellSize = 0.1f;       // horizontal voxel size; a third of the radius keeps aisles accurate
    float cellHeight = 0.02f;    // vertical voxel size; agents stand at most this far off the floor
    float minRegionArea = 0.5f;  // isolated patches smaller than this (m²) are dropped
    // How far from the mesh an agent may stand and still be placed on it.
    float agentPlacementRange = 0.5f;
    // How far a destination off the mesh may be snapped to the nearest walkable point.
    float destinationSearchRange = 2.0f;
    int maxAgents = 128;
};

struct NavMeshHit {
    Vector3 position;
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vector3> corners;  // start, turning points, end (the goal, or the nearest reachable point)
    void Clear() {
        status = NavMeshPathStatus::Invalid;
        corners.clear();
    }
};

class NavMesh : public EngineSystem {
public:
    explicit NavMesh(NavMeshBuildSettings settings = {});
    explicit NavMesh(Engine& engine, NavMeshBuildSettings settings = {});
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Used by the next bake.
    NavMeshBuildSettings settings;
    // Sources baked even while switched off: a trial mesh of how the floor would be with them
    // (a piece of furniture where the player is about to put it down).
    std::vector<const NavMeshSource*> alsoBaked;

    // Builds the mesh now from every active, enabled source. Agents are put back on the new
    // mesh and keep walking to their destinations. False when nothing walkable came out.
    bool Bake();
    // Rebakes once at the end of this frame, however often it is asked.
    void RequestRebuild() { rebuildRequested_ = true; }
    bool RebuildRequested() const { return rebuildRequested_; }

    bool HasMesh() const;
    int PolygonCount() const;
    int BakeCount() const { return bakeCount_; }

    // The walkable point nearest to point within maxDistance.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;
    // A path between two points on (or within the placement range of) the mesh. True for a
    // complete or a partial path (the goal's area cannot be reached; the path ends as close as
    // it gets); false, with status Invalid and no corners, when either end is off the mesh.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

    void Update(float dt) override;
    void EndFrame() override;

private:
    friend class NavMeshAgent;
    struct Impl;

    // Agent side, called by NavMeshAgent.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool AgentSetDestination(NavMeshAgent& agent, Vector3 target);
    bool AgentWarp(NavMeshAgent& agent, Vector3 position);
    void AgentResetPath(NavMeshAgent& agent);
    bool AgentPathPending(const NavMeshAgent& agent) const;
    bool AgentHasPath(const NavMeshAgent& agent) const;
    bool AgentOnMesh(const NavMeshAgent& agent) const;
    bool AgentPartial(const NavMeshAgent& agent) const;
    float AgentRemainingDistance(const NavMeshAgent& agent) const;
    Vector3 AgentVelocity(const NavMeshAgent& agent) const;

    bool PlaceAgent(NavMeshAgent& agent, Vector3 position, float range, bool warnIfOff);
    void RemoveFromCrowd(NavMeshAgent& agent);
    bool RequestTarget(NavMeshAgent& agent, Vector3 target, const char* context);
    void SyncParameters(NavMeshAgent& agent, bool force);
    void WriteTransform(NavMeshAgent& agent, float dt);
    void FinishArrival(NavMeshAgent& agent);

    Engine* engine_ = nullptr;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;
    std::string bakedScene_;
    uint64_t revision_ = 0;  // bumps whenever agent paths or positions may have changed
    int bakeCount_ = 0;
    bool rebuildRequested_ = false;
};

}  // namespace platform

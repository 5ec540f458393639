// The agents' side of the navigation system: joining and leaving the crowd, destinations,
// warps, and what an agent can tell about its path.
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshImpl.h"

namespace platform {

// A crowd slot is pooled and may be inactive, so a stored index alone proves nothing. Null means
// the agent is not in the crowd: nothing is baked, it stands off the mesh, or the crowd was full.
// Callers rely on that one test instead of checking the crowd themselves.
const dtCrowdAgent* NavMesh::Impl::Agent(const NavMeshAgent& a) const {
    if (!crowd || a.crowdIndex_ < 0) return nullptr;
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    return ag && ag->active ? ag : nullptr;
}

dtCrowdAgent* NavMesh::Impl::EditableAgent(const NavMeshAgent& a) {
    if (!crowd || a.crowdIndex_ < 0) return nullptr;
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    return ag && ag->active ? ag : nullptr;
}

// Registering twice keeps one entry in agents_, so a bake carries each agent once. Before the
// first bake there is no crowd; the agent then only waits in the list with its feet position
// noted, and Bake places it later.
void NavMesh::Register(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.nav_ = this;
    agent.hasPath_ = false;
    const Vector3 feet = agent.gameObject().Position() - Vector3{0, agent.baseOffset, 0};
    if (impl_->crowd)
        PlaceAgent(agent, feet, settings.agentPlacementRange, true);
    else
        agent.lastWritten_ = feet;
}

// The crowd slot is given up before nav_ is cleared. The raw pointer must leave agents_ here, as
// Bake and the destructor follow every entry.
void NavMesh::Unregister(NavMeshAgent& agent) {
    RemoveFromCrowd(agent);
    std::erase(agents_, &agent);
    agent.nav_ = nullptr;
    agent.hasPath_ = false;
    ++revision_;
}

// The index is cleared even without a crowd, so it can never be used on a later one. The applied
// values go back to those of a new agent, because a fresh slot knows none of the earlier
// parameters.
void NavMesh::RemoveFromCrowd(NavMeshAgent& agent) {
    if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.appliedSpeed_ = agent.appliedAcceleration_ = agent.appliedRadius_ = agent.appliedHeight_ = -1;
    agent.appliedStopped_ = false;
}

// Puts the agent into a new crowd slot at the walkable point nearest to position, which is the
// feet without baseOffset. On failure it stays registered but outside the crowd, its object
// unmoved. Either way lastWritten_ ends as a feet position, so it compares with the object's
// position less baseOffset.
bool NavMesh::PlaceAgent(NavMeshAgent& agent, Vector3 position, float range, bool warnIfOff) {
    ++revision_;
    dtPolyRef ref;
    Vector3 onMesh;
    // Vertically the search reaches at least half the agent's height: with the defaults max(0.5,
    // 0.9) gives 0.9 m up and down, but 0.5 m sideways.
    const Vector3 ext{range, std::max(range, settings.agentHeight * 0.5f), range};
    if (!impl_->crowd || !impl_->Nearest(position, ext, ref, onMesh)) {
        RemoveFromCrowd(agent);
        agent.lastWritten_ = position;
        if (warnIfOff && impl_->crowd)
            Log::Warning("NavMeshAgent '{}' is not on the navigation mesh at ({:.2f}, {:.2f}, {:.2f})",
                         agent.gameObject().name, position.x, position.y, position.z);
        return false;
    }
    // The old slot is freed first, so moving an agent within a full crowd still finds room.
    RemoveFromCrowd(agent);
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = 0.3f;
    params.height = 1.8f;
    params.userData = &agent;
    const Vec at(onMesh);
    const int index = impl_->crowd->addAgent(at.v, &params);
    if (index < 0) {
        agent.lastWritten_ = position;
        Log::Error("NavMeshAgent '{}': the crowd is full ({} agents); it stands still",
                   agent.gameObject().name, impl_->crowd->getAgentCount());
        return false;
    }
    agent.crowdIndex_ = index;
    SyncParameters(agent, true);
    agent.gameObject().SetPosition(onMesh + Vector3{0, agent.baseOffset, 0});
    agent.lastWritten_ = onMesh;
    return true;
}

// Hands the agent's tuning to the crowd, but only when a value differs from the one last applied
// or force is set. Stopping and braking are both a top speed of zero, so the crowd keeps the
// target and the agent can walk on once the speed returns.
void NavMesh::SyncParameters(NavMeshAgent& agent, bool force) {
    if (!impl_->crowd || agent.crowdIndex_ < 0) return;
    const bool stopped = agent.isStopped;
    const float maxSpeed = (stopped || agent.braking_) ? 0.0f : Sanitize(agent.speed, 0.0f, 3.5f);
    const float accel = Sanitize(agent.acceleration, 0.0f, 8.0f);
    const float radius = Sanitize(agent.radius, 0.05f, 0.3f);
    const float height = Sanitize(agent.height, 0.1f, 1.8f);
    if (stopped && !agent.appliedStopped_) {
        // Stopping is immediate: the agent freezes where it stands rather than coasting.
        if (dtCrowdAgent* ag = impl_->EditableAgent(agent)) {
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
        }
    }
    agent.appliedStopped_ = stopped;
    if (!force && maxSpeed == agent.appliedSpeed_ && accel == agent.appliedAcceleration_ &&
        radius == agent.appliedRadius_ && height == agent.appliedHeight_)
        return;
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = accel;
    params.maxSpeed = maxSpeed;
    // Both ranges grow with the agent: a radius of 0.3 m looks 3.6 m around for neighbours and 9 m
    // along the path for shortcuts.
    params.collisionQueryRange = radius * 12;
    params.pathOptimizationRange = radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = &agent;
    impl_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
    agent.appliedSpeed_ = maxSpeed;
    agent.appliedAcceleration_ = accel;
    agent.appliedRadius_ = radius;
    agent.appliedHeight_ = height;
}

// Checks run from cheap to costly, and the crowd is asked only when all pass. A target that is off
// the mesh, on another island or refused by the crowd leaves the current path and destination_
// untouched; context only names the caller in the log.
bool NavMesh::RequestTarget(NavMeshAgent& agent, Vector3 target, const char* context) {
    const std::string& name = agent.gameObject().name;
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) {
        Log::Warning("NavMeshAgent '{}': {}: it is not on the navigation mesh", name, context);
        agent.hasPath_ = false;
        return false;
    }
    const float r = settings.destinationSearchRange;
    dtPolyRef ref;
    Vector3 goal;
    // Nearest searches a box, whose corners lie further off than r: with r = 2 a corner is about
    // 3.46 m away. The distance check turns the box into a sphere, with a little slack for
    // rounding.
    if (!impl_->Nearest(target, {r, r, r}, ref, goal) || Distance(goal, target) > r + 1e-4f) {
        Log::Warning("NavMeshAgent '{}': {}: no walkable point within {} m of ({:.2f}, {:.2f}, {:.2f})", name,
                     context, r, target.x, target.y, target.z);
        return false;
    }
    // The agent's own island is that of the first polygon in its corridor, the one it stands on.
    if (impl_->IslandOf(ref) != impl_->IslandOf(ag->corridor.getFirstPoly())) {
        Log::Warning("NavMeshAgent '{}': {}: ({:.2f}, {:.2f}, {:.2f}) cannot be reached from where it stands",
                     name, context, target.x, target.y, target.z);
        return false;
    }
    // Asking again for the destination it already walks to keeps the path it has.
    if (agent.hasPath_ && !agent.pathFailed_ && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
        Distance(goal, agent.destination_) < 1e-3f)
        return true;
    const Vec goalV(goal);
    if (!impl_->crowd->requestMoveTarget(agent.crowdIndex_, ref, goalV.v)) {
        Log::Warning("NavMeshAgent '{}': the move to ({:.2f}, {:.2f}, {:.2f}) was refused", name, goal.x,
                     goal.y, goal.z);
        return false;
    }
    agent.hasPath_ = true;
    agent.pathFailed_ = false;
    agent.braking_ = false;
    // The snapped point is stored, not the requested one, so asking again for the same spot
    // compares equal above.
    agent.destination_ = goal;
    ++revision_;
    return true;
}

bool NavMesh::AgentSetDestination(NavMeshAgent& agent, Vector3 target) {
    return RequestTarget(agent, target, "SetDestination");
}

// The search is made here first because PlaceAgent takes an agent out of the crowd when it finds
// nothing. A warp refused here therefore leaves slot, place and path as they were.
bool NavMesh::AgentWarp(NavMeshAgent& agent, Vector3 position) {
    dtPolyRef ref;
    Vector3 onMesh;
    const float r = settings.agentPlacementRange;
    if (!impl_->Nearest(position, {r, std::max(r, settings.agentHeight * 0.5f), r}, ref, onMesh)) {
        Log::Warning(
            "NavMeshAgent '{}': cannot warp to ({:.2f}, {:.2f}, {:.2f}), no walkable point within {} m",
            agent.gameObject().name, position.x, position.y, position.z, r);
        return false;
    }
    agent.hasPath_ = false;
    agent.braking_ = false;
    return PlaceAgent(agent, position, r, true);
}

// An agent outside the crowd has no target to reset, but its flags are still cleared.
void NavMesh::AgentResetPath(NavMeshAgent& agent) {
    if (impl_->Agent(agent)) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
    agent.hasPath_ = false;
    agent.braking_ = false;
    ++revision_;
}

// The crowd works out paths over several updates; these three states cover the time from the
// request until a result is in.
bool NavMesh::AgentPathPending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!agent.hasPath_ || !ag) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Both sides must agree: hasPath_ alone would stay true after the crowd had given up on the
// target.
bool NavMesh::AgentHasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return agent.hasPath_ && ag && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMesh::AgentOnMesh(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMesh::AgentPartial(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return ag && ag->partial;
}

Vector3 NavMesh::AgentVelocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return ag ? FromFloats(ag->vel) : Vector3{};
}

// Adds up the straight legs from the agent through the crowd's next corners: legs of 3 m and 4 m
// give 7. The result is kept for the current revision_, so anything that changes a path or
// position must bump that counter or callers get an old distance.
float NavMesh::AgentRemainingDistance(const NavMeshAgent& agent) const {
    if (!AgentHasPath(agent)) return 0;
    if (AgentPathPending(agent)) return kInfinity;
    if (agent.remainingRevision_ == revision_) return agent.remaining_;
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!ag) return 0;
    Vector3 prev = FromFloats(ag->npos);
    float sum = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 corner = FromFloats(&ag->cornerVerts[i * 3]);
        sum += Distance(prev, corner);
        prev = corner;
    }
    // With no corners at hand, the straight line to the corridor's end is used.
    if (ag->ncorners == 0) {
        sum = Distance(prev, FromFloats(ag->corridor.getTarget()));
    } else if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        // The crowd looks only a few corners ahead; the rest of the way comes from the corridor.
        std::array<float, kMaxCorners * 3> corners;
        int count = 0;
        const dtStatus status = impl_->query->findStraightPath(
            ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
            corners.data(), nullptr, nullptr, &count, kMaxCorners);
        // A path with more than kMaxCorners corners comes back cut short. Infinity is reported
        // then, since a sum over part of the way could look like an arrival.
        if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            sum = kInfinity;
        } else {
            sum = 0;
            prev = FromFloats(ag->npos);
            for (int i = 0; i < count; ++i) {
                const Vector3 corner = FromFloats(&corners[static_cast<size_t>(i) * 3]);
                sum += Distance(prev, corner);
                prev = corner;
            }
        }
    }
    agent.remaining_ = sum;
    agent.remainingRevision_ = revision_;
    return sum;
}

}  // namespace platform

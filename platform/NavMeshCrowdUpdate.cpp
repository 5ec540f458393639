// Once a frame: agents moved by hand rejoin the mesh, the crowd steps, and every agent's
// object follows where the crowd put it.
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshImpl.h"

namespace platform {

namespace {

// The crowd slows agents in proportion to the distance left, so the last centimetres would take
// a slow walker seconds; this close to the goal it simply steps onto it.
constexpr float kArrivalSnap = 0.05f;

}  // namespace

// Two passes around the crowd step: the first brings agents' own state into the crowd, the second
// carries the crowd's results back out.
void NavMesh::Update(float dt) {
    if (!impl_->crowd) return;
    for (NavMeshAgent* a : agents_) {
        const Vector3 feet = a->gameObject().Position() - Vector3{0, a->baseOffset, 0};
        // The limit is squared, so a shift of more than 0.001 units since the last write counts as
        // a move.
        if ((feet - a->lastWritten_).SqrMagnitude() > 1e-6f) {
            // Moved by hand: join the mesh there and carry on.
            const bool wasOn = a->crowdIndex_ >= 0;
            const bool hadPath = a->hasPath_;
            if (PlaceAgent(*a, feet, settings.agentPlacementRange, wasOn) && hadPath) {
                a->hasPath_ = false;
                RequestTarget(*a, a->destination_, "re-planning after being moved by hand");
            }
        }
        if (a->crowdIndex_ < 0) continue;
        // With a stoppingDistance of 2, braking starts once a settled path has 2 or less left; at
        // zero it never does.
        a->braking_ = a->stoppingDistance > 0 && AgentHasPath(*a) && !AgentPathPending(*a) &&
                      AgentRemainingDistance(*a) <= a->stoppingDistance;
        SyncParameters(*a, false);
    }
    // With dt at zero the crowd stands still, but the loop below still writes positions, so an
    // agent just re-placed lands on the mesh.
    if (dt > 0) impl_->crowd->update(dt, nullptr);
    ++revision_;
    for (NavMeshAgent* a : agents_) {
        const dtCrowdAgent* ag = impl_->Agent(*a);
        if (!ag) continue;
        // Clearing hasPath_ and setting pathFailed_ keeps the warning from repeating each frame.
        if (a->hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED && !a->pathFailed_) {
            a->pathFailed_ = true;
            a->hasPath_ = false;
            Log::Warning("NavMeshAgent '{}': no path could be found to ({:.2f}, {:.2f}, {:.2f})",
                         a->gameObject().name, a->destination_.x, a->destination_.y, a->destination_.z);
        }
        // Must come before WriteTransform, so the object shows the snapped position in this same
        // frame.
        FinishArrival(*a);
        WriteTransform(*a, dt);
    }
}

void NavMesh::FinishArrival(NavMeshAgent& agent) {
    dtCrowdAgent* ag = impl_->EditableAgent(agent);
    if (!ag || !agent.hasPath_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) return;
    // Two or more corners mean a turn still lies ahead, and a single one has to be the path's end.
    if (ag->ncorners > 1 || (ag->ncorners == 1 && !(ag->cornerFlags[0] & DT_STRAIGHTPATH_END))) return;
    const float* target = ag->corridor.getTarget();
    const float d = dtVdist(ag->npos, target);
    if (d > kArrivalSnap || d < 1e-4f) return;
    // Moving through the corridor keeps its first polygon and the agent's position in agreement;
    // copying the target into npos alone would not.
    ag->corridor.movePosition(target, impl_->query, &impl_->filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    // Leftover velocity would carry the agent off the goal in the next step.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

void NavMesh::WriteTransform(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!ag) return;
    GameObject& obj = agent.gameObject();
    const Vector3 feet = FromFloats(ag->npos);
    obj.SetPosition(feet + Vector3{0, agent.baseOffset, 0});
    agent.lastWritten_ = feet;
    if (!agent.updateRotation || dt <= 0) return;
    const Vector3 flat{ag->vel[0], 0, ag->vel[2]};
    if (flat.Magnitude() < 0.05f) return;
    // Read once: the turn below is applied to the same rotation the heading is taken from.
    const Quaternion rotation = obj.Rotation();
    const Vector3 forward = rotation * Vector3::Forward();
    const float targetYaw = std::atan2(flat.x, flat.z) * kRad2Deg;
    float delta = targetYaw;
    if (Vector3{forward.x, 0, forward.z}.SqrMagnitude() > 1e-8f) {
        delta = targetYaw - std::atan2(forward.x, forward.z) * kRad2Deg;
        delta = std::remainder(delta, 360.0f);
    }
    const float maxStep = Sanitize(agent.angularSpeed, 0.0f, 120.0f) * dt;
    delta = std::clamp(delta, -maxStep, maxStep);
    if (delta != 0) obj.SetRotation(Quaternion::AngleAxis(delta, Vector3::Up()) * rotation);
}

}  // namespace platform

/*
 * Forwards an agent's calls to the navigation system, which holds its crowd slot and steers it.
 * Register sets nav_ and Unregister clears it, and every call here checks it first. While it is
 * null, enabling, updating, setting a destination and warping all try to attach, so agent and
 * system may appear in either order. Without a system the queries answer false, zero or Invalid.
 */
#include "platform/NavMeshAgent.h"

#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

// Cheap enough to call every frame: it returns at once when attached, and the missing system is
// logged only once per agent.
void NavMeshAgent::Attach() {
    if (nav_) return;
    if (NavMesh* nav = engine().GetSystem<NavMesh>()) {
        nav->Register(*this);
    } else if (!missingSystemWarned_) {
        missingSystemWarned_ = true;
        Log::Warning("NavMeshAgent '{}': the engine has no navigation system; it stands still",
                     gameObject().name);
    }
}

void NavMeshAgent::OnEnable() {
    Attach();
}

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->Unregister(*this);
}

// After a disable nav_ is already null, so the agent is not unregistered twice.
void NavMeshAgent::OnDestroy() {
    if (nav_) nav_->Unregister(*this);
}

// A navigation system added after the agent switched on is picked up here.
void NavMeshAgent::Update() {
    Attach();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!nav_) Attach();
    if (!nav_) {
        Log::Warning("NavMeshAgent '{}': no destination without a navigation system", gameObject().name);
        return false;
    }
    return nav_->AgentSetDestination(*this, target);
}

bool NavMeshAgent::PathPending() const {
    return nav_ && nav_->AgentPathPending(*this);
}

bool NavMeshAgent::HasPath() const {
    return nav_ && nav_->AgentHasPath(*this);
}

float NavMeshAgent::RemainingDistance() const {
    return nav_ ? nav_->AgentRemainingDistance(*this) : 0.0f;
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    if (!HasPath()) return NavMeshPathStatus::Invalid;
    return nav_->AgentPartial(*this) ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return nav_ && nav_->AgentOnMesh(*this);
}

Vector3 NavMeshAgent::Velocity() const {
    return nav_ ? nav_->AgentVelocity(*this) : Vector3{};
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!nav_) Attach();
    if (!nav_) {
        Log::Warning("NavMeshAgent '{}': cannot warp without a navigation system", gameObject().name);
        return false;
    }
    return nav_->AgentWarp(*this, position);
}

void NavMeshAgent::ResetPath() {
    if (nav_) nav_->AgentResetPath(*this);
    hasPath_ = false;
}

}  // namespace platform

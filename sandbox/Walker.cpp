/*
 * Sends the agent off in Start and then polls it in Update until it is close enough, which is
 * logged once.
 */
#include "sandbox/Walker.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"

namespace sandbox {

using namespace platform;

void Walker::Start() {
    auto* agent = gameObject().GetComponent<NavMeshAgent>();
    walking_ = agent && agent->SetDestination(target);
    if (!walking_) Log::Warning("{} cannot find a way to its target", gameObject().name);
}

void Walker::Update() {
    auto* agent = gameObject().GetComponent<NavMeshAgent>();
    // A path still being computed has no usable remaining distance yet.
    if (!walking_ || arrived || !agent || agent->PathPending()) return;
    // The slack allows for stopping slightly short: a stopping distance of 0.1 counts as arrived
    // from 0.15.
    if (agent->RemainingDistance() <= agent->stoppingDistance + 0.05f) {
        arrived = true;
        Vector3 p = gameObject().Position();
        Log::Info("{} reached its target at ({:.1f}, {:.1f})", gameObject().name, p.x, p.z);
    }
}

}  // namespace sandbox

/*
 * Keeps a line drawn along the walkable route from the agent, or from this object when there is
 * none, to the target. Start records the agent's local pose and FixedUpdate restores it, so the
 * route begins at a steady spot. LateUpdate finds the route anew on each call, and a failed search
 * leaves the last drawn points in place.
 */
#include "tutorial/PathDrawer.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace tutorial {

using platform::Log;
using platform::Vector3;

void PathDrawer::Start() {
    if (agent) {
        startLocalPosition = agent->localPosition;
        startLocalRotation = agent->localRotation;
    }
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    path.Clear();
}

void PathDrawer::ShowLine(bool on) {
    if (lineRenderer) lineRenderer->SetEnabled(on);
    if (agent) agent->SetActive(on);
}

void PathDrawer::FixedUpdate() {
    // The walker rides with the player; anything that pushed it away is undone.
    platform::GameObject* start = agent.Get();
    if (!start) return;
    if (start->localPosition != startLocalPosition) start->localPosition = startLocalPosition;
    start->localRotation = startLocalRotation;
}

// Logs only when the trouble differs from the last one, so a lasting problem does not repeat its
// message every frame.
void PathDrawer::Warn(Trouble trouble) {
    if (trouble == trouble_) return;
    trouble_ = trouble;
    switch (trouble) {
        case Trouble::NoTarget:
            Log::Warning("Path line: no goal; the line is hidden");
            break;
        case Trouble::OffMesh:
            Log::Warning("Path line: the player or the goal is off the walkable floor; the line stays");
            break;
        case Trouble::NoPath:
            Log::Warning("Path line: no complete path to {}; the line stays", target ? target->name : "");
            break;
        case Trouble::None:
            break;
    }
}

void PathDrawer::LateUpdate() {
    if (!lineRenderer) return;
    if (!target) {
        lineRenderer->SetEnabled(false);
        Warn(Trouble::NoTarget);
        return;
    }
    lineRenderer->SetEnabled(true);
    const platform::NavMesh* nav = engine().GetSystem<platform::NavMesh>();
    const Vector3 from = agent ? agent->Position() : gameObject().Position();
    // The line runs on the floor: a goal standing on a table or a rack is met at its foot.
    Vector3 foot = target->Position();
    // With the walker at y 0 and a goal at y 1.2, the search starts from y 0, so the goal's height
    // does not use up the snap distance.
    foot.y = from.y;
    platform::NavMeshHit start, goal;
    if (!nav || !nav->SamplePosition(from, kSnapDistance, start) ||
        !nav->SamplePosition(foot, kSnapDistance, goal)) {
        Warn(Trouble::OffMesh);
        return;
    }
    // A partial path is rejected too, since its line would end short of the goal.
    if (!nav->CalculatePath(start.position, goal.position, path) ||
        path.status != platform::NavMeshPathStatus::Complete) {
        Warn(Trouble::NoPath);
        return;
    }
    // The lift is applied to a copy, leaving the corners in path at floor height.
    std::vector<Vector3> points = path.corners;
    for (Vector3& p : points) p.y += yOffset;
    lineRenderer->SetPositions(std::move(points));
    // Clearing the state after a success lets the same trouble be logged again if it returns.
    trouble_ = Trouble::None;
}

}  // namespace tutorial

/*
 * Gives the bake a box's corners in world space, tells whether the box is worth baking, and asks
 * the NavMesh system for a rebuild whenever a source is enabled or disabled.
 */
#include "platform/NavMeshSource.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NavMesh.h"

namespace platform {

std::array<Vector3, 8> NavMeshSource::WorldCorners() const {
    std::array<Vector3, 8> corners;
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                      center.z + ((i & 4) ? half.z : -half.z)};
        corners[static_cast<size_t>(i)] = gameObject().TransformPoint(local);
    }
    return corners;
}

bool NavMeshSource::HasArea() const {
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // Checked before the corners are worked out.
    if (!finite(size) || !finite(center) || size.x < 0 || size.y < 0 || size.z < 0) return false;
    const auto c = WorldCorners();
    for (const Vector3& p : c)
        if (!finite(p)) return false;
    constexpr float kMinEdge = 1e-4f;
    int spanned = 0;
    // Edges are measured in world space, so an object scaled to zero counts as collapsed too. A 4
    // by 0 by 3 floor spans two axes and passes.
    for (int axis : {1, 2, 4})
        if (Distance(c[static_cast<size_t>(axis)], c[0]) > kMinEdge) ++spanned;
    return spanned >= 2;
}

void NavMeshSource::OnEnable() {
    AskForRebuild();
}
void NavMeshSource::OnDisable() {
    AskForRebuild();
}

void NavMeshSource::AskForRebuild() {
    if (NavMesh* nav = engine().GetSystem<NavMesh>()) nav->RequestRebuild();
}

}  // namespace platform

// Queries on the baked mesh: the nearest walkable point and paths between two points.
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/NavMeshImpl.h"

namespace platform {

namespace {

// A longer route is cut off at this many polygons and then comes out of CalculatePath as partial.
constexpr int kMaxPathPolys = 1024;

bool Finite(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

// On failure ref is 0 and out keeps its old value, so callers must check the result before reading
// out.
bool NavMesh::Impl::Nearest(Vector3 p, Vector3 halfExtents, dtPolyRef& ref, Vector3& out) const {
    ref = 0;
    if (!query || !Finite(p)) return false;
    Vec center(p), ext(halfExtents), nearest;
    // Detour reports success even when the search box holds no polygon, hence the extra test of
    // ref.
    if (dtStatusFailed(query->findNearestPoly(center.v, ext.v, &filter, &ref, nearest.v)) || !ref) {
        ref = 0;
        return false;
    }
    out = nearest.ToVector();
    return true;
}

// Gives -1 for a null reference, a missing mesh or an index outside the table.
int NavMesh::Impl::IslandOf(dtPolyRef ref) const {
    if (!mesh || !ref) return -1;
    const unsigned int index = mesh->decodePolyIdPoly(ref);
    return index < islands.size() ? islands[index] : -1;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as a negated comparison so that NaN is turned away along with negative distances.
    if (!impl_->query || !Finite(point) || !(maxDistance >= 0) || !std::isfinite(maxDistance)) return false;
    dtPolyRef ref;
    Vector3 nearest;
    if (!impl_->Nearest(point, {maxDistance, maxDistance, maxDistance}, ref, nearest)) return false;
    const float d = Distance(point, nearest);
    // The search box reaches further at its corners than maxDistance: with 1 it can return a point
    // 1.73 away, which this rejects.
    if (d > maxDistance + 1e-4f) return false;
    hit = {nearest, d, true};
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.Clear();
    if (!impl_->query) return false;
    const float r = settings.agentPlacementRange;
    // The search reaches at least half an agent's height up and down, so a point given at body
    // height still finds the floor: range 0.5 and height 2 search 1 vertically.
    const Vector3 ext{r, std::max(r, settings.agentHeight * 0.5f), r};
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!impl_->Nearest(from, ext, startRef, start) || !impl_->Nearest(to, ext, endRef, end)) return false;

    std::array<dtPolyRef, kMaxPathPolys> polys;
    int count = 0;
    const Vec startV(start);
    Vec endV(end);
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, startV.v, endV.v, &impl_->filter,
                                              polys.data(), &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    const dtPolyRef last = polys[static_cast<size_t>(count - 1)];
    // When the goal can't be reached, Detour returns the way to the polygon nearest to it, so the
    // last polygon differs from endRef.
    const bool partial = last != endRef;
    if (partial) {
        Vec closest;
        if (dtStatusFailed(impl_->query->closestPointOnPoly(last, endV.v, closest.v, nullptr))) return false;
        // The straight path has to end inside the polygons found, so the goal is pulled onto the
        // last one.
        endV = closest;
    }

    std::array<float, kMaxCorners * 3> corners;
    int cornerCount = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(startV.v, endV.v, polys.data(), count, corners.data(),
                                                      nullptr, nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(FromFloats(&corners[static_cast<size_t>(i) * 3]));
    // A partial path also returns true; only the status tells callers that it stops short.
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

}  // namespace platform

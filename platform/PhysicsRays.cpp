// Ray casts against the physics world: the closest hit, or every hit along the ray.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/PhysicsWorldImpl.h"
#include "platform/RayWalker.h"

namespace platform {

// Works on the caller's variables: on success direction has unit length and maxDistance is finite,
// above zero and cut to the limit. On false both may be unusable, so callers must stop there.
bool PhysicsWorld::Impl::CheckRay(Vector3 origin, Vector3& direction, float& maxDistance) {
    if (!Finite(origin) || !Finite(direction)) {
        Log::Error("Ray cast from or along a value that is not a number; nothing is hit");
        return false;
    }
    float length = direction.Magnitude();
    // Tested before the division below, which would otherwise blow up on a near-zero length.
    if (length < 1e-6f) {
        Log::Error("Ray cast with a zero direction; nothing is hit");
        return false;
    }
    direction = direction / length;
    // This has to come before the comparisons: a NaN is not <= 0, and std::min would hand it on as
    // the distance. Infinity passes and is cut to kMaxRayDistance.
    if (std::isnan(maxDistance)) {
        Log::Error("Ray cast with a distance that is not a number; nothing is hit");
        return false;
    }
    if (maxDistance <= 0) return false;
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    return true;
}

// The span is the unit direction times the checked distance, so a hit fraction of 0 lies at the
// origin and 1 at the far end.
void PhysicsWorld::Impl::CastRay(Vector3 origin, Vector3 span, RayCallback& callback) {
    btVector3 from = ToBt(origin), to = ToBt(origin + span);
    RayWalker walker(from, to, callback);
    broadphase.rayTest(from, to, walker);
}

RaycastHit PhysicsWorld::Impl::MakeHit(const RayCallback::Hit& h, Vector3 origin, Vector3 direction,
                                       float maxDistance) const {
    RaycastHit hit;
    hit.collider = h.collider->collider;
    hit.gameObject = &hit.collider->gameObject();
    hit.rigidbody = hit.collider->attached_;
    // The fraction is of the whole span, so maxDistance must be the value CheckRay left, not the
    // one the caller asked for. A fraction of 0.25 on a ray 40 long gives a distance of 10.
    hit.distance = h.fraction * maxDistance;
    hit.point = origin + direction * hit.distance;
    hit.normal = FromBt(h.normal).Normalized();
    return hit;
}

// ---- PhysicsWorld ----

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit, bool includeTriggers) const {
    // The parameters are copies, so CheckRay can rewrite them without touching the caller's
    // values.
    if (!Impl::CheckRay(origin, direction, maxDistance)) return false;
    RayCallback callback(layerMask.value, includeTriggers, false);
    impl_->CastRay(origin, direction * maxDistance, callback);
    // On a miss the caller's hit keeps whatever it held before.
    if (!callback.best.collider) return false;
    hit = impl_->MakeHit(callback.best, origin, direction, maxDistance);
    return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                           bool includeTriggers) const {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, includeTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 LayerMask layerMask, bool includeTriggers) const {
    std::vector<RaycastHit> out;
    if (!Impl::CheckRay(origin, direction, maxDistance)) return out;
    // The last argument differs from Raycast's: here the callback's list of hits is read, there
    // its single best one.
    RayCallback callback(layerMask.value, includeTriggers, true);
    impl_->CastRay(origin, direction * maxDistance, callback);
    auto& hits = callback.hits;
    // A mesh reports each face it crosses; keep the nearest per collider.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        // Groups the hits by collider address, nearest first within each group. That order means
        // nothing outside this function.
        return a.collider != b.collider ? a.collider < b.collider : a.fraction < b.fraction;
    });
    // The first entry of each group is that collider's nearest hit. Hits A 0.5, B 0.2, A 0.3 sort
    // to A 0.3, A 0.5, B 0.2, and A 0.3 and B 0.2 are kept.
    for (size_t i = 0; i < hits.size(); ++i)
        if (i == 0 || hits[i].collider != hits[i - 1].collider)
            out.push_back(impl_->MakeHit(hits[i], origin, direction, maxDistance));
    // Address order is not ray order, so the kept hits are sorted again by distance: B, then A in
    // the example above.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

}  // namespace platform

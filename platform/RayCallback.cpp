/*
 * Filters what a Bullet ray cast meets and keeps the hits. Bullet asks needsCollision before
 * testing an object's shape, then hands hits to addSingleResult, which maps them to a collider.
 * The fraction returned there tells the cast how far it still has to look.
 */
#include "platform/RayCallback.h"

namespace platform {

RayCallback::RayCallback(uint32_t mask_, bool triggers_, bool all_)
    : mask(mask_), triggers(triggers_), all(all_) {
    m_collisionFilterGroup = kAllGroups;
    m_collisionFilterMask = static_cast<int>(mask_);
}

bool RayCallback::Allowed(const ColliderProxy& c) const {
    return (mask & (1u << LayerOf(c.collider->gameObject()))) != 0;
}

bool RayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    const ProxyBase* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p) return false;
    // A body's colliders can sit on different layers, so the layer test waits until
    // addSingleResult knows which part was hit.
    if (p->isBody) return !static_cast<const BodyProxy*>(p)->children.empty();
    auto* c = static_cast<const ColliderProxy*>(p);
    return (triggers || !c->trigger) && Allowed(*c);
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const ProxyBase* p = ProxyOf(r.m_collisionObject);
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* c = p ? ResolvePart(p, part) : nullptr;
    if (!c || !Allowed(*c)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Leaving the closest fraction alone keeps farther hits coming.
    if (all) {
        hits.push_back({c, r.m_hitFraction, normal});
        return m_closestHitFraction;
    }
    // The first of two equal hits stays; the collider test still admits a first hit at the ray's
    // very end.
    if (r.m_hitFraction >= m_closestHitFraction && best.collider) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = {c, r.m_hitFraction, normal};
    return r.m_hitFraction;
}

}  // namespace platform

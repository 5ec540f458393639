/*
 * Boils both sides of a Bullet broadphase pair down to the same small record, then turns the pair
 * away at the first rule that forbids it.
 */
#include "platform/PairFilter.h"

namespace platform {

PairFilter::Info PairFilter::InfoOf(const ProxyBase* p) {
    Info info;
    if (p->isBody) {
        auto* b = static_cast<const BodyProxy*>(p);
        info.object = b->object;
        info.attached = b;
        info.dynamic = !b->settings.kinematic;
        // A body with no collider parts has no shape to touch with, so it pairs with nothing.
        info.empty = b->children.empty();
    } else {
        auto* c = static_cast<const ColliderProxy*>(p);
        info.object = &c->collider->gameObject();
        info.attached = c->attached;
        info.trigger = c->trigger;
    }
    return info;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    auto* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    Info ia = InfoOf(a), ib = InfoOf(b);
    if (ia.empty || ib.empty || ia.object == ib.object) return false;
    if (Ignores(LayerOf(*ia.object), LayerOf(*ib.object))) return false;
    // Two parts under one body share `attached`; a lone null differs from a body, so a body still
    // meets static shapes in its own family.
    if (ia.attached || ib.attached) {
        if (ia.attached == ib.attached) return false;
    } else if (ia.object->IsChildOf(*ib.object) || ib.object->IsChildOf(*ia.object)) {
        return false;
    }
    // Kinematic bodies count as not dynamic, so one against a static shape passes only if either
    // is a trigger.
    return ia.trigger || ib.trigger || ia.dynamic || ib.dynamic;
}

}  // namespace platform

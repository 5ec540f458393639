/*
 * Replaces Bullet's pair filter for pairs with a no-contact-response object: they are tested while
 * either side is moving.
 */
#include "platform/TriggerDispatcher.h"

#include "platform/PhysicsProxies.h"

namespace platform {

bool TriggerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return Moving(a) || Moving(b);
    return btCollisionDispatcher::needsCollision(a, b);
}

bool TriggerDispatcher::Moving(const btCollisionObject* o) const {
    const ProxyBase* p = ProxyOf(o);
    if (!p || p->isBody) return o->isActive();
    // Compares with the step counter behind the pointer, so its current value is read on each
    // call.
    return static_cast<const ColliderProxy*>(p)->lastMoved == *step_;
}

}  // namespace platform

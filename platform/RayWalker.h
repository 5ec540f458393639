#pragma once
#include <btBulletCollisionCommon.h>

#include "platform/RayCallback.h"

namespace platform {

// Walks the broadphase along a ray. Boxes and balls, most of a store, are met in closed form
// (exact, several times faster than Bullet's iterative cast); other shapes go to Bullet.
struct RayWalker : btBroadphaseRayCallback {
    RayWalker(const btVector3& from_, const btVector3& to_, RayCallback& result_);
    btVector3 from, to;
    RayCallback& result;

    bool process(const btBroadphaseProxy* proxy) override;
    void Report(const btCollisionObject& o, const btVector3& normal, btScalar fraction);
    void Box(const btCollisionObject& o, const btBoxShape& box);
    void Ball(const btCollisionObject& o, const btSphereShape& ball);
};

}  // namespace platform

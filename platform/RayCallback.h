#pragma once
// What a ray cast collects: the nearest hit, or every hit, on the layers and kinds asked for.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/PhysicsProxies.h"

namespace platform {

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(uint32_t mask_, bool triggers_, bool all_);
    uint32_t mask;
    bool triggers;
    bool all;
    struct Hit {
        ColliderProxy* collider;
        float fraction;
        btVector3 normal;
    };
    Hit best{nullptr, 1, btVector3(0, 0, 0)};
    std::vector<Hit> hits;

    bool Allowed(const ColliderProxy& c) const;
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
};

}  // namespace platform

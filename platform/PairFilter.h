#pragma once
#include <btBulletCollisionCommon.h>

#include "platform/PhysicsProxies.h"

namespace platform {

// Which pairs of Bullet objects are worth a look: anything with a trigger (the game moves many
// triggers and solid props by their transforms, so triggers see static shapes too) and anything
// with a dynamic body. Shapes of one body, or of one static piece and its parts, never pair.
struct PairFilter : btOverlapFilterCallback {
    struct Info {
        const GameObject* object = nullptr;
        const BodyProxy* attached = nullptr;
        bool trigger = false;
        bool dynamic = false;
        bool empty = false;
    };
    static Info InfoOf(const ProxyBase* p);
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace platform

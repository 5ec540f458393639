#pragma once
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>

#include "platform/PhysicsProxies.h"

namespace platform {

// Which pairs of Bullet objects are worth a look: anything with a trigger (the game moves many
// triggers and solid props by their transforms, so triggers see static shapes too) and anything
// with a dynamic body, unless their two layers are set to ignore each other. Shapes of one body,
// or of one static piece and its parts, never pair.
struct PairFilter : btOverlapFilterCallback {
    // Bit b of ignored[a]: layers a and b never meet.
    std::array<uint32_t, Layers::kCount> ignored{};
    bool Ignores(int a, int b) const { return (ignored[static_cast<size_t>(a)] >> b) & 1u; }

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

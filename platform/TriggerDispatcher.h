#pragma once
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace platform {

// Triggers keep watching bodies that have fallen asleep inside them, which Bullet would skip.
// A pair where neither side moved since its last look keeps its contacts as they were, which
// spares the many volumes that stand on floors and by shelves a test every step.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    TriggerDispatcher(btCollisionConfiguration* config, const uint64_t* step)
        : btCollisionDispatcher(config), step_(step) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    bool Moving(const btCollisionObject* o) const;
    const uint64_t* step_;
};

}  // namespace platform

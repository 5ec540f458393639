#pragma once
// A capsule, as characters stand in: a cylinder with half-ball ends along one axis.
#include "platform/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(Vector3 center_, float radius_, float height_, int direction_ = 1)
        : center(center_), radius(radius_), height(height_), direction(direction_) {}

    Vector3 center;
    float radius = 0.5f;
    float height = 2;   // end to end, caps included; below twice the radius it is a ball
    int direction = 1;  // axis it runs along: 0 x, 1 y, 2 z

protected:
    bool Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const override;
    int ShapeInputs(uint32_t* bits) const override;
};

}  // namespace platform

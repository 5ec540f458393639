#pragma once
// A ball. A non-uniformly scaled object keeps it round, sized by its largest scale.
#include "platform/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(Vector3 center_, float radius_) : center(center_), radius(radius_) {}

    Vector3 center;
    float radius = 0.5f;

protected:
    bool Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const override;
    int ShapeInputs(uint32_t* bits) const override;
};

}  // namespace platform

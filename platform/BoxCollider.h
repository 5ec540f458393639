#pragma once
// A box, as goods boxes, shelves, counters and walls use.
#include "platform/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}

    Vector3 center;                 // in the object's space
    Vector3 size = Vector3::One();  // full edge lengths in the object's space

protected:
    bool Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const override;
    int ShapeInputs(uint32_t* bits) const override;
};

}  // namespace platform

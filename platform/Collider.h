#pragma once
// Base of the shapes that take part in physics: solid shapes that bodies rest on and rays hit,
// and trigger volumes that report what enters, stays in and leaves them. A collider joins the
// physics world while it and its object are switched on, and follows its object's transform.
// Changes to its fields and its object's transform take effect at the next physics step (or at
// PhysicsWorld::SyncTransforms).
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// The shape a collider hands to the physics world, in world units for its object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;       // offset from the object's origin along its own axes, scaled
    Vector3 halfExtents;  // box
    float radius = 0;     // sphere, capsule
    float height = 0;     // capsule, end to end including both caps
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    const std::vector<Vector3>* vertices = nullptr;  // mesh, in the object's unscaled space
    const std::vector<int>* triangles = nullptr;
    Vector3 scale = Vector3::One();  // mesh: applied to the vertices
    uint64_t meshVersion = 0;
    bool convex = false;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    // Reports overlaps instead of blocking; rays pass through unless they ask for triggers.
    bool isTrigger = false;

    // World-space box around the shape for the object's transform right now (also while the
    // collider is switched off). A shape that cannot be built gives a point at its centre.
    platform::Bounds Bounds() const;
    // The body that moves this collider: the nearest Rigidbody on its object or above it, while
    // both take part in physics.
    Rigidbody* AttachedRigidbody() const { return attached_; }
    // Whether the physics world holds a usable shape for it (switched on, sizes valid).
    bool InWorld() const { return inWorld_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // At most this many shape inputs (see ShapeInputs), each a field's bits as BitsOf gives them.
    static constexpr int kMaxShapeInputs = 8;
    static uint32_t BitsOf(float f) { return std::bit_cast<uint32_t>(f); }
    static uint32_t BitsOf(int i) { return std::bit_cast<uint32_t>(i); }

protected:
    // Fills the shape for the object's lossy scale; false with the reason when it cannot be built.
    virtual bool Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const = 0;
    // The bits of every field Describe reads besides the scale, for shapes described by those
    // alone: the physics world then describes the shape again only when they or the scale
    // change. Returns how many it wrote, at most kMaxShapeInputs; 0 (the default) has the shape
    // described at every look, as a mesh whose vertices may change must be.
    virtual int ShapeInputs(uint32_t* bits) const {
        (void)bits;
        return 0;
    }

private:
    friend class PhysicsWorld;
    void Leave();
    PhysicsWorld* world_ = nullptr;
    ColliderProxy* proxy_ = nullptr;
    Rigidbody* attached_ = nullptr;
    bool inWorld_ = false;
};

}  // namespace platform

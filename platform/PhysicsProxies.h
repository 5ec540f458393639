#pragma once
// The records the physics world keeps for the game's colliders and rigid bodies, and how a
// Bullet object leads back to them.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/PhysicsPose.h"
#include "platform/Rigidbody.h"

namespace platform {

inline constexpr int kAllGroups = -1;

// A pair of colliders is one key, the same whichever side comes first.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}
inline uint32_t KeyLow(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
inline uint32_t KeyHigh(uint64_t key) {
    return static_cast<uint32_t>(key & 0xffffffffu);
}
inline bool KeyHas(uint64_t key, uint32_t serial) {
    return KeyLow(key) == serial || KeyHigh(key) == serial;
}

// Each layer is one Bullet collision group; an object on a layer out of range counts as layer 0.
inline int LayerOf(const GameObject& o) {
    return o.layer >= 0 && o.layer < Layers::kCount ? o.layer : 0;
}
inline int GroupOf(int layer) {
    return static_cast<int>(1u << layer);
}

// What a Bullet object's user pointer leads to: one collider, or one body made of colliders.
struct ProxyBase {
    bool isBody = false;
};

struct BodyProxy;

struct ColliderProxy : ProxyBase {
    Collider* collider = nullptr;
    uint32_t serial = 0;
    size_t index = 0;                      // in Impl::colliders
    BodyProxy* attached = nullptr;         // the body it moves with
    // Its object and then its ancestors when last looked at, each with its own transform as it
    // was when the world pose (and scale) below was last composed.
    struct Link {
        const GameObject* object;
        LocalTransform local;
    };
    std::vector<Link> links;
    Pose worldPose;
    Vector3 worldScale;
    ColliderShape desc;                    // shape as last built
    // The scale's and the collider's input bits when it was last described with success, and
    // the shape it gave; none while describedCount is 0.
    uint32_t described[3 + Collider::kMaxShapeInputs] = {};
    int describedCount = 0;
    ColliderShape describedShape;
    bool describedIsBuilt = false;  // desc was found equal to describedShape, which has not changed since
    std::string problem;                   // last reported reason it has no shape
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> object;  // own object: static shape or trigger volume
    Pose pose;            // own object: world pose; part of a body: pose in the body's frame
    int childIndex = -1;  // part of a body: index in its compound shape
    int layer = 0;
    uint64_t lastMoved = 0;  // the step its own object last moved, or was placed, in
    bool trigger = false;
    bool built = false;         // has a Bullet shape, own or in a body
    bool needsBuild = true;     // rebuild at the next look whatever changed
    bool chainPending = false;  // its family changed while its pose was unusable
    bool poseBad = false;
    bool hullWarned = false;
};

struct BodySettings {
    bool kinematic = false;
    bool gravity = true;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool operator==(const BodySettings&) const = default;
};

struct BodyProxy : ProxyBase {
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    size_t index = 0;  // in Impl::bodies
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // none when a lone part is the whole shape
    std::vector<ColliderProxy*> children;       // solid colliders, in compound order once rebuilt
    Vector3 centerOfMass;                       // in the object's rotated frame
    BodySettings settings;
    Pose written;          // the object's pose as the world last left it
    Pose kinematicTarget;  // last pose given to a kinematic body
    Vector3 pushedVelocity;
    Vector3 pushedAngularVelocity;
    bool inWorld = false;
    bool dirty = false;
    bool settingsWarned = false;
    bool poseBad = false;
};

inline bool IsTrigger(const ProxyBase* p) {
    return !p->isBody && static_cast<const ColliderProxy*>(p)->trigger;
}

inline const ProxyBase* ProxyOf(const btCollisionObject* o) {
    return static_cast<const ProxyBase*>(o->getUserPointer());
}

inline ColliderProxy* ResolvePart(const ProxyBase* p, int part) {
    if (!p->isBody) return const_cast<ColliderProxy*>(static_cast<const ColliderProxy*>(p));
    const auto& children = static_cast<const BodyProxy*>(p)->children;
    if (children.size() == 1) return children[0];
    if (part >= 0 && static_cast<size_t>(part) < children.size()) return children[static_cast<size_t>(part)];
    return nullptr;
}

}  // namespace platform

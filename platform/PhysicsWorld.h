#pragma once
// The physics world on Bullet: solid colliders, trigger volumes, rigid bodies and ray casts.
// Each fixed step it moves static and kinematic shapes to their objects' transforms, steps the
// simulation once by exactly the step length, writes dynamic bodies back to their objects and
// then tells both objects of every pair about trigger entries, stays and exits and first
// contacts. Add it with engine.AddSystem<PhysicsWorld>(); colliders find it themselves.
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Layers.h"
#include "platform/Math.h"
#include "platform/Ray.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    GameObject* gameObject = nullptr;  // the collider's object
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kMaxRayDistance = 100000.0f;  // longer rays are cut to this

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, or null without one.
    static PhysicsWorld* Current();

    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    // Objects on the two layers pass through each other and raise no trigger or contact calls
    // (pairs they already form are dropped at once). Bad layer numbers are logged and ignored.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    void FixedStep(float dt) override;
    // Applies now what otherwise waits for the next step: objects moved, colliders and bodies
    // whose fields changed. For rays cast right after such changes.
    void SyncTransforms();

    // The closest shape the ray meets within maxDistance on the mask's layers. Rays start outside
    // shapes: one that begins inside a shape does not hit that shape. Triggers count only when
    // asked for. A zero or bad direction or distance is logged and hits nothing.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                 bool includeTriggers = false) const;
    bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                 bool includeTriggers = false) const;
    // Every collider the ray meets, nearest first, one hit each.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       LayerMask layerMask, bool includeTriggers = false) const;

    // What the world holds, for tests and the debug console.
    size_t ColliderCount() const;
    size_t BodyCount() const;
    size_t TriggerPairCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool notify);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    struct Impl;  // Bullet lives here, out of the game's sight
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

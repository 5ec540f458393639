#pragma once
// The physics world's insides, shared by the files that implement it: the Bullet world, the
// proxies for the game's colliders and bodies, and the trigger and contact pairs between them.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/PairFilter.h"
#include "platform/PhysicsPose.h"
#include "platform/PhysicsProxies.h"
#include "platform/PhysicsWorld.h"
#include "platform/RayCallback.h"
#include "platform/Rigidbody.h"
#include "platform/TriggerDispatcher.h"

namespace platform {

struct PhysicsWorld::Impl {
    struct TriggerPair {
        uint64_t key;
        bool entered;  // the enter call went out, so an exit is owed
    };
    enum class EventKind { Exit, Enter, Stay, Contact };
    // Events hold references, not pointers: a callback that quits the app frees every object
    // before the next event goes out.
    struct Event {
        EventKind kind;
        uint64_t key;
        size_t pair;  // enter and stay: its place in triggerPairs as the step left them
        Ref<Collider> a;
        Ref<Collider> b;
        Ref<Rigidbody> bodyA;
        Ref<Rigidbody> bodyB;
    };
    using Callback = void (Component::*)(Collider&);

    // Made and torn down in PhysicsWorld.cpp.
    explicit Impl(PhysicsWorld& owner_);
    ~Impl();

    PhysicsWorld& owner;
    uint64_t stepSerial = 1;  // the step about to run, or running
    PairFilter filter;
    btEmptyShape emptyShape;
    btDefaultCollisionConfiguration config;
    TriggerDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Vector3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::unordered_map<const GameObject*, BodyProxy*> bodyByObject;
    // Indexed by serial; serials are handed out in order and never reused, so a removed
    // collider leaves a null here.
    std::vector<ColliderProxy*> bySerial{nullptr};
    ColliderProxy* BySerial(uint32_t serial) const { return serial < bySerial.size() ? bySerial[serial] : nullptr; }
    std::vector<TriggerPair> triggerPairs;  // sorted by key
    std::vector<TriggerPair> nextPairs;     // the step's new pairs, kept for their capacity
    uint64_t pairsDropped = 0;              // counts the times pairs went outside a step's merge
    std::vector<uint64_t> contactPairs;     // sorted
    std::vector<BodyProxy*> dirtyBodies;
    // Shapes taken out of bodies live until the bodies holding them are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
    std::vector<uint64_t> touchingTriggers, touchingSolids;
    std::vector<Event> events;

    // ---- colliders (PhysicsColliders.cpp) ----

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool notify);
    void Reconcile(ColliderProxy& p, bool recheckAttachment);
    static bool LookAtChain(ColliderProxy& p, bool& recomposed);
    BodyProxy* FindAttached(const GameObject& o) const;
    void Teardown(ColliderProxy& p);
    void Build(ColliderProxy& p, const Pose& pose);
    std::unique_ptr<btCollisionShape> MakeShape(ColliderProxy& p, bool partOfBody);
    void Move(ColliderProxy& p, const Pose& pose);
    void Refile(btCollisionObject& o);
    void Wake(btCollisionObject& o);

    // ---- bodies (PhysicsBodies.cpp) ----

    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    BodySettings ReadSettings(BodyProxy& b);
    void MarkDirty(BodyProxy& b);
    void FlushDirty();
    static Pose PartPose(const BodyProxy& b, const Pose& bodyPose, const ColliderProxy& c);
    btTransform BodyTransform(const BodyProxy& b, const Pose& pose) const;
    void RebuildBody(BodyProxy& b);
    void ApplySettings(BodyProxy& b);
    static btVector3 LinearFactor(RigidbodyConstraints c);
    static btVector3 AngularFactor(RigidbodyConstraints c);

    // ---- the step: the game's changes in, the world's motion out (PhysicsBodySync.cpp) ----

    void PushVelocities(BodyProxy& b);
    void SyncBody(BodyProxy& b);
    static void ClearPending(Rigidbody& rb);
    void Sync();
    void WriteBack();

    // ---- trigger and contact events (PhysicsTriggers.cpp) ----

    void Gather();
    Event MakeEvent(EventKind kind, uint64_t key, size_t pair = 0) const;
    void Dispatch();
    TriggerPair* FindPair(uint64_t key);
    bool Alive(uint64_t key) const;

    // Calls the callback on every switched-on component of the collider's object that overrides
    // it, and of its body's object when that is another one, while the pair still holds and both
    // sides still exist.
    template <typename Holds>
    void Notify(const Ref<Collider>& self, const Ref<Rigidbody>& body, const Ref<Collider>& other,
                Callback callback, Holds holds) {
        Collider* collider = self.Get();
        if (!collider) return;
        const Component::Hook hook = HookOf(callback);
        GameObject& own = collider->gameObject();
        // An object none of whose components has the callback would hear nothing: most of the
        // volumes and shapes a pair involves are bare.
        if (own.MayHandle(hook)) NotifyObject(Ref<GameObject>(&own), other, callback, holds);
        Rigidbody* rb = body.Get();
        if (rb && &rb->gameObject() != &own && rb->gameObject().MayHandle(hook))
            NotifyObject(Ref<GameObject>(&rb->gameObject()), other, callback, holds);
    }
    static Component::Hook HookOf(Callback callback) {
        if (callback == &Component::OnTriggerEnter) return Component::kTriggerEnterHook;
        if (callback == &Component::OnTriggerStay) return Component::kTriggerStayHook;
        if (callback == &Component::OnTriggerExit) return Component::kTriggerExitHook;
        return Component::kCollisionEnterHook;
    }
    template <typename Holds>
    void NotifyObject(const Ref<GameObject>& object, const Ref<Collider>& other, Callback callback, Holds holds) {
        const Component::Hook hook = HookOf(callback);
        for (size_t i = 0;; ++i) {
            GameObject* o = object.Get();
            Collider* partner = other.Get();
            if (!o || !partner || !o->ActiveInHierarchy() || o->IsDestroyed()) return;
            const auto& components = o->Components();
            if (i >= components.size()) return;
            Component& c = *components[i];
            // A component without the callback would do nothing: the pair is looked at again
            // only before a call that can change it.
            if (!c.Overrides(hook) || !c.IsActiveAndEnabled()) continue;
            if constexpr (!std::is_same_v<Holds, std::nullptr_t>)
                if (!holds()) return;
            (c.*callback)(*partner);
        }
    }

    // ---- rays (PhysicsRays.cpp) ----

    static bool CheckRay(Vector3 origin, Vector3& direction, float& maxDistance);
    void CastRay(Vector3 origin, Vector3 span, RayCallback& callback);
    RaycastHit MakeHit(const RayCallback::Hit& h, Vector3 origin, Vector3 direction, float maxDistance) const;
};

}  // namespace platform

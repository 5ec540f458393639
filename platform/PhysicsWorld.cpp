/*
 * Sets up and tears down the Bullet world and runs the fixed step. PhysicsWorld passes its calls
 * to Impl, which holds the Bullet objects, the proxies and the pair lists. In a step the game's
 * changes are pulled in, Bullet advances once, the motion is written back, and only then do
 * trigger and contact callbacks run. Layer rules live in the pair filter and are also applied to
 * pairs already cached.
 */
#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PhysicsWorldImpl.h"
#include "platform/Rigidbody.h"

namespace platform {

// dispatcher is given the address of stepSerial, and world those of the objects before it, so the
// order in which Impl declares these members matters.
PhysicsWorld::Impl::Impl(PhysicsWorld& owner_)
    : owner(owner_), dispatcher(&config, &stepSerial), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(ToBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static shapes are moved by hand (Move), so only moving bodies need their boxes refreshed.
    world.setForceUpdateAllAabbs(false);
}

// Takes everything out of the Bullet world before freeing it, and clears the components' back
// pointers so that none leads to a freed proxy.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rb->proxy_ = nullptr;
        b->rb->world_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
        c->collider->proxy_ = nullptr;
        c->collider->world_ = nullptr;
        c->collider->attached_ = nullptr;
        c->collider->inWorld_ = false;
    }
    bodies.clear();  // compounds first: they point at the colliders' shapes
    colliders.clear();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    // Shapes switched on before the world existed join it now.
    if (Engine* engine = Engine::Current()) {
        // Bodies go first, so they are registered by the time the colliders are added.
        for (Rigidbody* rb : engine->FindObjectsOfType<Rigidbody>())
            if (rb->IsActiveAndEnabled()) impl_->AddBody(*rb);
        for (Collider* c : engine->FindObjectsOfType<Collider>())
            if (c->IsActiveAndEnabled()) impl_->AddCollider(*c);
    }
}

// Defaulted here because destroying impl_ needs the complete Impl, which the header only declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

namespace {
// Drops the cached pairs the filter no longer wants.
struct DropFiltered : btOverlapCallback {
    const PairFilter& filter;
    explicit DropFiltered(const PairFilter& f) : filter(f) {}
    // True tells Bullet to delete the pair, hence the negation.
    bool processOverlap(btBroadphasePair& pair) override {
        return !filter.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
};
}  // namespace

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= Layers::kCount || layerB < 0 || layerB >= Layers::kCount) {
        Log::Error("PhysicsWorld: no layers {} and {} to set apart", layerA, layerB);
        return;
    }
    // Writes one direction of the rule; calling it both ways keeps the table symmetric. Ignoring
    // layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
    auto set = [&](int a, int b) {
        auto& bits = impl_->filter.ignored[static_cast<size_t>(a)];
        bits = ignore ? bits | (1u << b) : bits & ~(1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // The cache asks the filter when a pair is added, so pairs already in it have to be swept out
    // here.
    DropFiltered drop(impl_->filter);
    impl_->world.getPairCache()->processAllOverlappingPairs(&drop, &impl_->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= Layers::kCount || layerB < 0 || layerB >= Layers::kCount) return false;
    return impl_->filter.Ignores(layerA, layerB);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) {
        Log::Error("Gravity that is not a number is ignored");
        return;
    }
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    for (auto& b : impl_->bodies) {
        impl_->ApplySettings(*b);
        // A sleeping body would otherwise stay at rest under the new gravity.
        b->body->activate(true);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    if (!std::isfinite(dt) || dt <= 0) {
        Log::Error("Physics step of {} s skipped; steps must be above zero", dt);
        return;
    }
    impl_->Sync();
    // Zero substeps makes Bullet take one step of exactly dt, with no accumulator or
    // interpolation.
    impl_->world.stepSimulation(dt, 0);
    ++impl_->stepSerial;  // what moves from here on is looked at in the next step
    impl_->WriteBack();
    // Comes last so that callbacks see the transforms WriteBack left.
    impl_->Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

// Colliders that are registered but have no Bullet shape are not counted.
size_t PhysicsWorld::ColliderCount() const {
    return static_cast<size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                             [](const auto& c) { return c->built; }));
}

size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

size_t PhysicsWorld::TriggerPairCount() const {
    return impl_->triggerPairs.size();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    impl_->AddCollider(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider, bool notify) {
    // No exits during shutdown: the partners are being torn down too.
    Engine* engine = Engine::Current();
    impl_->RemoveCollider(collider, notify && !(engine && engine->Quitting()));
}
void PhysicsWorld::AddBody(Rigidbody& body) {
    impl_->AddBody(body);
}
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    impl_->RemoveBody(body);
}

}  // namespace platform

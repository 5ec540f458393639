// The physics world's rigid bodies: one Bullet body per Rigidbody, shaped from the solid
// colliders on its object and below, with its mass, drags and constraints applied.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/PhysicsWorldImpl.h"

namespace platform {

namespace {

// Keeps a Bullet body in step with the parts and settings of its Rigidbody. Structural changes are
// not applied on the spot: whoever alters a body's parts marks it dirty, and FlushDirty later has
// RebuildBody take it out of the world, recompute its centre of mass and shape, apply its settings
// and add it again. Shapes torn down in the meantime wait in the retired lists, because a body may
// still point at them until that rebuild. Code that marks bodies or tears colliders down therefore
// has to end in a flush.
constexpr float kSleepLinear = 0.1f;   // m/s below which a body may fall asleep
constexpr float kSleepAngular = 0.1f;  // rad/s

float Volume(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule:
            return kPi * s.radius * s.radius * (s.height - 2 * s.radius) +
                   4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Mesh: {
            Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
            for (Vector3 v : *s.vertices) {
                Vector3 w = platform::Scale(s.scale, v);
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
            }
            Vector3 d = hi - lo;
            // A flat mesh has one side of zero; the floor keeps its weight positive, so a body
            // made only of such meshes still gets a centre of mass.
            return std::max(d.x * d.y * d.z, 1e-9f);
        }
    }
    return 0;
}

}  // namespace

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    GameObject& o = rb.gameObject();
    if (bodyByObject.count(&o)) {
        Log::Warning("'{}' has a second Rigidbody; only the first one moves it", o.name);
        return;
    }
    auto b = std::make_unique<BodyProxy>();
    b->isBody = true;
    b->rb = &rb;
    b->object = &o;
    b->index = bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape, btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    // Bullet stores a void pointer, so the cast to ProxyBase matters: the pointer has to be read
    // back as that same type.
    b->body->setUserPointer(static_cast<ProxyBase*>(b.get()));
    // Without this flag, adding the body to the world would overwrite the gravity that
    // ApplySettings chose for it.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->settings = ReadSettings(*b);
    rb.proxy_ = b.get();
    rb.world_ = &owner;
    // The map entry has to exist before the Reconcile loop below, since FindAttached looks bodies
    // up here.
    bodyByObject[&o] = b.get();
    bodies.push_back(std::move(b));
    BodyProxy& added = *bodies.back();
    if (added.settings.kinematic) rb.velocity = rb.angularVelocity = Vector3{};
    // Marked explicitly because a body with no colliders gets no mark from Reconcile and would not
    // enter the world.
    MarkDirty(added);
    for (size_t i = 0; i < colliders.size(); ++i) Reconcile(*colliders[i], true);
    FlushDirty();
}

// The body's colliders outlive it. They are torn down while the body still exists, then reconciled
// after it has left the map and the list, so FindAttached can only give them a body further up or
// none.
void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    if (b->inWorld) {
        Wake(*b->body);
        world.removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    bodyByObject.erase(b->object);
    // Its colliders stay where they are, as static shapes or as parts of a body further up.
    std::vector<ColliderProxy*> affected;
    for (auto& c : colliders)
        if (c->attached == b) affected.push_back(c.get());
    for (ColliderProxy* c : affected) {
        Teardown(*c);
        c->attached = nullptr;
        // Makes Reconcile take its rebuild path whatever attachment it finds; the flag stays set
        // if an unusable pose postpones that.
        c->needsBuild = true;
    }
    // Has to follow the teardowns, which mark this body dirty again; a leftover entry would dangle
    // once the body is freed.
    std::erase(dirtyBodies, b);
    rb.proxy_ = nullptr;
    rb.world_ = nullptr;
    rb.sleeping_ = false;
    size_t index = b->index;
    // Fills the gap with the last body and corrects its index: removing 1 of 4 bodies at index 1
    // moves the one at index 3 there.
    if (index + 1 != bodies.size()) {
        std::swap(bodies[index], bodies.back());
        bodies[index]->index = index;
    }
    bodies.pop_back();  // frees b, its compound before the retired shapes below
    for (ColliderProxy* c : affected) Reconcile(*c, true);
    FlushDirty();
}

// Unusable numbers are replaced by the last accepted ones, and the component keeps what the game
// wrote. A mass of 0 after an accepted 2 gives settings with mass 2. The error is logged once,
// then again only after the values have been valid in between.
BodySettings PhysicsWorld::Impl::ReadSettings(BodyProxy& b) {
    const Rigidbody& rb = *b.rb;
    BodySettings s{rb.isKinematic, rb.useGravity, rb.mass, rb.drag, rb.angularDrag, rb.constraints};
    auto keep = [](float& value, float last, bool zeroAllowed) {
        bool ok = std::isfinite(value) && (zeroAllowed ? value >= 0 : value > 0);
        if (!ok) value = last;
        return !ok;
    };
    bool bad = keep(s.mass, b.settings.mass, false);
    // The call to keep stands first so that an earlier bad value cannot short-circuit it and leave
    // this one unchecked.
    bad = keep(s.drag, b.settings.drag, true) || bad;
    bad = keep(s.angularDrag, b.settings.angularDrag, true) || bad;
    if (bad && !b.settingsWarned)
        Log::Error(
            "Rigidbody on '{}' has mass {}, drag {}, angular drag {}: mass must be above zero and drags "
            "zero or more; it keeps mass {}, drag {}, angular drag {}",
            b.object->name, rb.mass, rb.drag, rb.angularDrag, s.mass, s.drag, s.angularDrag);
    b.settingsWarned = bad;
    return s;
}

void PhysicsWorld::Impl::MarkDirty(BodyProxy& b) {
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(&b);
}

// Takes the list out before walking it, so a body marked during a rebuild lands in a fresh list
// and gets another round. Retired shapes are freed only when no rebuild is left, and before the
// meshes whose triangles they read.
void PhysicsWorld::Impl::FlushDirty() {
    while (!dirtyBodies.empty()) {
        auto list = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (BodyProxy* b : list)
            if (b->dirty) RebuildBody(*b);
    }
    retiredShapes.clear();
    retiredMeshes.clear();
}

// Where a part sits in its body's frame. Parts on the body's own object sit exactly at their
// centre, free of the noise a round trip through world space adds.
Pose PhysicsWorld::Impl::PartPose(const BodyProxy& b, const Pose& bodyPose, const ColliderProxy& c) {
    const GameObject& o = c.collider->gameObject();
    if (&o == b.object) return {c.desc.center, Quaternion::Identity()};
    Pose rel = Relative(bodyPose, ShapePose(ObjectPose(o), c.desc));
    return rel.Finite() ? rel : Pose{};
}

// Bullet places a body by its centre of mass, the game by the object's origin. With no rotation,
// an object at (3, 0, 0) and a centre of mass at (0, 1, 0) give a Bullet origin of (3, 1, 0).
// WriteBack does the reverse.
btTransform PhysicsWorld::Impl::BodyTransform(const BodyProxy& b, const Pose& pose) const {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * b.centerOfMass));
}

void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
    b.dirty = false;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
        Wake(body);
        world.removeRigidBody(&body);
        b.inWorld = false;
    }
    Pose pose = ObjectPose(*b.object);
    // Falls back to the last usable pose that the body and its object shared.
    if (!pose.Finite()) pose = b.written;
    // The centre of mass sits at the volume-weighted middle of the body's shapes.
    std::vector<Pose> parts(b.children.size());
    Vector3 weighted;
    float total = 0;
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy& c = *b.children[i];
        parts[i] = PartPose(b, pose, c);
        float v = Volume(c.desc);
        weighted += parts[i].position * v;
        total += v;
    }
    // Volumes 1 at x = 0 and 3 at x = 2 give 6 / 4 = 1.5. A single part makes this its own
    // position, which is why a lone shape needs no offset.
    b.centerOfMass = total > 0 ? weighted / total : Vector3{};
    // A lone part turned like its body is the body's shape itself: Bullet sweeps only convex
    // shapes against fast motion, and one shape is cheaper to collide than a compound.
    bool lone = b.children.size() == 1 && Near(Pose{{}, parts[0].rotation}, Pose{});
    std::unique_ptr<btCompoundShape> compound;
    if (lone) {
        b.children[0]->childIndex = 0;
        b.children[0]->pose = parts[0];
    } else if (!b.children.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderProxy& c = *b.children[i];
            compound->addChildShape(
                btTransform(ToBt(parts[i].rotation), ToBt(parts[i].position - b.centerOfMass)),
                c.shape.get());
            c.childIndex = static_cast<int>(i);
            c.pose = parts[i];
        }
    }
    btCollisionShape* shape = &emptyShape;
    if (lone)
        shape = b.children[0]->shape.get();
    else if (compound)
        shape = compound.get();
    // The new shape goes in before the next line frees the old compound, which the body was using
    // until now.
    body.setCollisionShape(shape);
    b.compound = std::move(compound);
    // Needs the new shape in place, as inertia and sweep sizes are measured from it, and has to
    // precede PushVelocities, which reads the axis factors set here.
    ApplySettings(b);
    body.setWorldTransform(BodyTransform(b, pose));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    b.written = pose;
    b.kinematicTarget = pose;
    Rigidbody& rb = *b.rb;
    if (b.settings.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        PushVelocities(b);
    }
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    world.addRigidBody(&body, GroupOf(LayerOf(*b.object)), kAllGroups);
    // Kinematic bodies are kept from sleeping because Bullet skips sleeping ones when it derives
    // their velocity from their movement.
    body.forceActivationState(b.settings.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.inWorld = true;
    rb.sleeping_ = false;
    // The call before removal woke the neighbours at the old place; this one wakes those around
    // the new place and shape.
    Wake(body);
}

void PhysicsWorld::Impl::ApplySettings(BodyProxy& b) {
    btRigidBody& body = *b.body;
    const BodySettings& s = b.settings;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (!b.children.empty())
            body.getCollisionShape()->calculateLocalInertia(s.mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (s.mass / 6);  // a unit cube, for a body with no shapes
        body.setMassProps(s.mass, inertia);
    }
    body.setCollisionFlags(flags);  // after setMassProps, which marks massless bodies static
    body.updateInertiaTensor();
    body.setGravity(s.gravity && !s.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    // Bullet scales velocity by (1 - damping) to the power of the time step, so this yields a
    // decay of exp(-drag * t). A drag of 1 becomes about 0.632, leaving roughly 37% of the speed
    // after one second.
    auto damping = [](float perSecond) { return std::clamp(1.0f - std::exp(-perSecond), 0.0f, 1.0f); };
    body.setDamping(damping(s.drag), damping(s.angularDrag));
    body.setLinearFactor(LinearFactor(s.constraints));
    body.setAngularFactor(AngularFactor(s.constraints));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (!b.children.empty() && !s.kinematic) {
        // A swept ball inside the body stops fast throws and falls at what they hit instead of
        // letting them sink into or pass through shelves and floors.
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        // A box of 0.2 by 0.3 by 0.5 gives 0.2: it is swept once it moves more than 0.02 in a
        // step, with a ball of radius 0.09 that fits inside it. The floor of 0.01 keeps the
        // threshold off zero, which would turn sweeping off.
        float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 0.01f);
        body.setCcdMotionThreshold(smallest * 0.1f);
        body.setCcdSweptSphereRadius(smallest * 0.45f);
    } else {
        body.setCcdMotionThreshold(0);
    }
}

// Bullet multiplies changes of velocity by this factor on each world axis, so 0 freezes an axis
// and 1 leaves it free.
btVector3 PhysicsWorld::Impl::LinearFactor(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 PhysicsWorld::Impl::AngularFactor(RigidbodyConstraints c) {
    return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace platform

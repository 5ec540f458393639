// The physics world's colliders: each one's Bullet shape, built from its component and kept in
// step with its object, as a static shape, a trigger volume or a part of a rigid body.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/PhysicsWorldImpl.h"

namespace platform {

namespace {

// Gives each collider a Bullet shape and decides how it takes part in the world. Reconcile does
// the deciding: it refreshes the list of ancestors, composes the world pose from it, gets the
// shape description from the component, and then either replaces everything through Teardown and
// Build or only moves what exists. Triggers and colliders without a body get a collision object of
// their own, while solid colliders under a body become its children and enter the world when that
// body is rebuilt. Callers finish with FlushDirty, which performs those rebuilds and frees the
// shapes Teardown retired.
constexpr float kBoxMargin = 0.04f;
// A hull's margin lies outside its points, so a thin one keeps contacts close to the real surface.
constexpr float kHullMargin = 0.004f;
constexpr float kMeshMargin = 0.01f;

struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The upcast gives null for plain collision objects such as static colliders and triggers,
        // so only dynamic bodies are woken.
        if (btRigidBody* body = btRigidBody::upcast(o); body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
};

}  // namespace

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    if (c.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    // The serial is the collider's slot in bySerial. Removal empties the slot instead of reusing
    // it, so a pair key made for a removed collider does not come to mean a newer one.
    p->serial = static_cast<uint32_t>(bySerial.size());
    p->index = colliders.size();
    c.proxy_ = p.get();
    c.world_ = &owner;
    bySerial.push_back(p.get());
    colliders.push_back(std::move(p));
    Reconcile(*colliders.back(), true);
    FlushDirty();
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c, bool notify) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    const uint32_t serial = p->serial;
    struct Owed {
        Ref<Collider> other;
        Ref<Rigidbody> otherBody;
    };
    std::vector<Owed> exits;
    for (const TriggerPair& s : triggerPairs) {
        if (!KeyHas(s.key, serial) || !s.entered) continue;
        uint32_t otherSerial = KeyLow(s.key) == serial ? KeyHigh(s.key) : KeyLow(s.key);
        if (ColliderProxy* other = BySerial(otherSerial))
            exits.push_back({other->collider, other->collider->attached_});
    }
    std::erase_if(triggerPairs, [&](const TriggerPair& s) { return KeyHas(s.key, serial); });
    ++pairsDropped;
    std::erase_if(contactPairs, [&](uint64_t key) { return KeyHas(key, serial); });
    Ref<Collider> self(&c);
    Ref<Rigidbody> selfBody(c.attached_);
    Teardown(*p);
    FlushDirty();
    bySerial[serial] = nullptr;
    size_t index = p->index;
    if (index + 1 != colliders.size()) {
        std::swap(colliders[index], colliders.back());
        colliders[index]->index = index;
    }
    colliders.pop_back();  // frees p
    c.proxy_ = nullptr;
    c.world_ = nullptr;
    c.attached_ = nullptr;
    c.inWorld_ = false;
    if (!notify) return;
    // A volume whose partner is switched off or destroyed is left at once, so no trigger
    // waits forever for an exit; objects going dark themselves hear nothing.
    for (const Owed& e : exits) {
        Notify(e.other, e.otherBody, self, &Component::OnTriggerExit, nullptr);
        Notify(self, selfBody, e.other, &Component::OnTriggerExit, nullptr);
    }
}

// Checks a collider against its object and rebuilds, moves or re-files it as needed.
void PhysicsWorld::Impl::Reconcile(ColliderProxy& p, bool recheckAttachment) {
    Collider& c = *p.collider;
    GameObject& o = c.gameObject();
    bool recomposed = false;
    bool chainChanged = LookAtChain(p, recomposed) || p.chainPending;
    p.chainPending = false;
    BodyProxy* attached = (recheckAttachment || chainChanged) ? FindAttached(o) : p.attached;
    const Pose pose = p.worldPose;
    // A pose not composed again is the one found usable last time, unless it was not.
    if ((recomposed || p.poseBad) && !pose.Finite()) {
        p.chainPending = chainChanged || recheckAttachment;  // looked at again once the pose is usable
        if (!p.poseBad)
            Log::Error(
                "Object '{}' has a position or rotation that is not a number; its collider stays where "
                "it was",
                o.name);
        p.poseBad = true;
        return;
    }
    p.poseBad = false;
    ColliderShape fresh;
    std::string problem;
    bool ok = false;
    // Describing is a function of the collider's fields and the scale: the same bits give the
    // same shape, and one found equal to the built shape before is equal to it still.
    const ColliderShape* shape = &fresh;
    bool sameAsBuilt = false;
    uint32_t inputs[3 + Collider::kMaxShapeInputs];
    int count = c.ShapeInputs(inputs + 3);
    if (count > 0) {
        inputs[0] = Collider::BitsOf(p.worldScale.x);
        inputs[1] = Collider::BitsOf(p.worldScale.y);
        inputs[2] = Collider::BitsOf(p.worldScale.z);
        count += 3;
    }
    if (count > 0 && count == p.describedCount &&
        std::memcmp(inputs, p.described, static_cast<size_t>(count) * sizeof inputs[0]) == 0) {
        ok = true;
        shape = &p.describedShape;
        sameAsBuilt = p.describedIsBuilt;
    } else {
        ok = c.Describe(p.worldScale, fresh, problem);
        p.describedCount = ok ? count : 0;
        if (p.describedCount > 0) {
            std::copy(inputs, inputs + count, p.described);
            p.describedShape = fresh;
        }
    }
    const ColliderShape& desc = *shape;
    if (!ok && problem != p.problem)
        Log::Error("Collider on '{}': {}; it takes no part in physics until that is fixed", o.name, problem);
    if (!ok)
        p.problem = problem;
    else if (!p.problem.empty())
        p.problem.clear();
    bool trigger = c.isTrigger;
    bool structural = p.needsBuild || attached != p.attached || trigger != p.trigger || ok != p.built ||
                      (ok && !sameAsBuilt && !(desc == p.desc));
    // From here on the shape built (or kept) equals the described one whenever there is one.
    p.describedIsBuilt = ok && p.describedCount > 0;
    if (structural) {
        Teardown(p);
        p.attached = attached;
        p.trigger = trigger;
        p.desc = desc;
        p.needsBuild = false;
        c.attached_ = attached ? attached->rb : nullptr;
        if (ok) Build(p, pose);
        c.inWorld_ = p.built;
        return;
    }
    if (!p.built) return;
    int layer = LayerOf(o);
    if (p.object) {
        if (layer != p.layer) {
            p.layer = layer;
            p.object->getBroadphaseHandle()->m_collisionFilterGroup = GroupOf(layer);
        }
        // The shape pose is a function of the world pose and the shape, and the shape is the
        // one built: while the pose was not composed anew it is the one last placed.
        if (recomposed) {
            Pose shapePose = ShapePose(pose, p.desc);
            if (!(shapePose == p.pose)) Move(p, shapePose);
        }
        if (chainChanged) {
            p.lastMoved = stepSerial;
            Refile(*p.object);
        }
    } else if (p.attached && p.childIndex >= 0) {
        p.layer = layer;
        BodyProxy& b = *p.attached;
        Pose rel = PartPose(b, ObjectPose(*b.object), p);
        if (!Near(rel, p.pose)) {
            p.pose = rel;
            if (b.compound) {
                b.compound->updateChildTransform(
                    p.childIndex, btTransform(ToBt(rel.rotation), ToBt(rel.position - b.centerOfMass)));
                b.body->activate(true);
            } else {
                MarkDirty(b);  // a lone part moved off the body's centre needs a compound now
            }
        }
    }
}

// One walk up the collider's family tells whether its ancestors are still the ones it had
// (true when they are not) and whether any transform on the way changed. Most colliders stand
// still: their world pose is composed again only then, and recomposed says it was.
bool PhysicsWorld::Impl::LookAtChain(ColliderProxy& p, bool& recomposed) {
    const GameObject& own = p.collider->gameObject();
    auto& links = p.links;
    const GameObject* o = &own;
    size_t i = 0;
    bool same = true;
    for (; o; o = o->Parent(), ++i) {
        if (i >= links.size() || links[i].object != o) break;
        if (same && !links[i].local.Same(*o)) same = false;
    }
    const bool chainChanged = o || i != links.size();
    if (same && !chainChanged) return false;
    // The world pose is a function of the transforms along the chain alone, so composing it
    // again for a new family whose transforms are the same gives the same pose.
    if (chainChanged) {
        links.clear();
        for (o = &own; o; o = o->Parent()) links.push_back({o, LocalTransform(*o)});
    } else {
        for (auto& link : links) link.local = LocalTransform(*link.object);
    }
    const GameObject::WorldTransform world = own.World();
    p.worldPose = PoseOf(world);
    p.worldScale = world.scale;
    recomposed = true;
    return chainChanged;
}

// Starts at the object itself and climbs, so the nearest body wins over one further up.
BodyProxy* PhysicsWorld::Impl::FindAttached(const GameObject& o) const {
    if (bodyByObject.empty()) return nullptr;
    for (const GameObject* g = &o; g; g = g->Parent())
        if (auto it = bodyByObject.find(g); it != bodyByObject.end()) return it->second;
    return nullptr;
}

// Leaves the collider with no shape and no place in the world but keeps p.attached, which
// Reconcile or RemoveBody then sets. It does nothing harmful on a collider that was not built.
void PhysicsWorld::Impl::Teardown(ColliderProxy& p) {
    if (p.object) {
        if (!p.trigger) Wake(*p.object);
        world.removeCollisionObject(p.object.get());
        p.object.reset();
    }
    if (p.attached) {
        auto& children = p.attached->children;
        if (auto it = std::find(children.begin(), children.end(), &p); it != children.end()) {
            children.erase(it);
            MarkDirty(*p.attached);
        }
    }
    p.childIndex = -1;
    // Retired rather than destroyed, since the body's current shape may be or contain this one
    // until RebuildBody replaces it.
    if (p.shape) retiredShapes.push_back(std::move(p.shape));
    if (p.mesh) retiredMeshes.push_back(std::move(p.mesh));
    p.built = false;
}

// A solid part gets no collision object here. It joins the body's children, and its childIndex
// stays -1 until RebuildBody assigns one, which keeps Reconcile from moving it too early.
void PhysicsWorld::Impl::Build(ColliderProxy& p, const Pose& pose) {
    bool part = p.attached && !p.trigger;
    p.shape = MakeShape(p, part);
    p.shape->setUserPointer(&p);
    p.layer = LayerOf(p.collider->gameObject());
    p.built = true;
    if (part) {
        p.attached->children.push_back(&p);
        MarkDirty(*p.attached);
        return;
    }
    p.pose = ShapePose(pose, p.desc);
    p.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *p.object;
    o.setCollisionShape(p.shape.get());
    o.setUserPointer(static_cast<ProxyBase*>(&p));
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o.setWorldTransform(ToTransform(p.pose));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.forceActivationState(ISLAND_SLEEPING);  // never integrated; moved by Move
    p.lastMoved = stepSerial;
    world.addCollisionObject(&o, GroupOf(p.layer), kAllGroups);
    if (!p.trigger) Wake(o);
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(ColliderProxy& p, bool partOfBody) {
    const ColliderShape& d = p.desc;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
            // Bullet keeps the margin inside the box; small goods need a thinner one.
            float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            // A box with half extents of 0.05 gets a margin of 0.01 instead of 0.04, which would
            // take up most of it.
            box->setMargin(std::min(kBoxMargin, smallest * 0.2f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case ColliderShape::Kind::Capsule: {
            float cylinder = d.height - 2 * d.radius;
            // A capsule no taller than its two caps, such as height 1 with radius 0.5, has no
            // cylinder left and becomes a plain sphere.
            if (cylinder <= 1e-5f) return std::make_unique<btSphereShape>(d.radius);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
            return std::make_unique<btCapsuleShape>(d.radius, cylinder);
        }
        case ColliderShape::Kind::Mesh:
            break;
    }
    // Bullet's triangle mesh shape is meant for static geometry, so a mesh on a rigid body becomes
    // a convex hull even if the component did not ask for one.
    if (d.convex || partOfBody) {
        if (!d.convex && !p.hullWarned) {
            Log::Warning("Mesh collider on '{}' moves with a rigid body, so its convex hull stands in for it",
                         p.collider->gameObject().name);
            p.hullWarned = true;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds, which are then computed once after the last point.
        for (Vector3 v : *d.vertices) hull->addPoint(ToBt(platform::Scale(d.scale, v)), false);
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    const auto& v = *d.vertices;
    const auto& t = *d.triangles;
    // The condition ignores an incomplete triple at the end: 7 indices make 2 triangles.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        auto at = [&](size_t k) { return ToBt(platform::Scale(d.scale, v[static_cast<size_t>(t[i + k])])); };
        mesh->addTriangle(at(0), at(1), at(2), false);
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    shape->setMargin(kMeshMargin);
    // The shape reads its triangles from this mesh without copying them, so the mesh has to live
    // at least as long.
    p.mesh = std::move(mesh);
    return shape;
}

// Wakes bodies at both ends of the move: those that lose their support at the old place and those
// the shape now touches.
void PhysicsWorld::Impl::Move(ColliderProxy& p, const Pose& pose) {
    btCollisionObject& o = *p.object;
    if (!p.trigger) Wake(o);
    p.pose = pose;
    p.lastMoved = stepSerial;
    o.setWorldTransform(ToTransform(pose));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    world.updateSingleAabb(&o);
    if (!p.trigger) Wake(o);
}

// Pairs are filtered when they form, so an object whose family changed is filed again.
void PhysicsWorld::Impl::Refile(btCollisionObject& o) {
    btBroadphaseProxy* handle = o.getBroadphaseHandle();
    // Group and mask are saved first because removing the object destroys its broadphase entry.
    int group = handle->m_collisionFilterGroup;
    int mask = handle->m_collisionFilterMask;
    world.removeCollisionObject(&o);
    world.addCollisionObject(&o, group, mask);
}

// Bodies resting on or against a shape that moves or goes would otherwise sleep in mid-air.
void PhysicsWorld::Impl::Wake(btCollisionObject& o) {
    if (bodies.empty() || !o.getCollisionShape()) return;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // Widens the search by 5 cm on each side, so a body resting against the shape with a small gap
    // is still found.
    btVector3 pad(0.05f, 0.05f, 0.05f);
    WakeCallback wake;
    broadphase.aabbTest(lo - pad, hi + pad, wake);
}

}  // namespace platform

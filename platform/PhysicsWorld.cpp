#include "platform/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"

namespace platform {

namespace {

constexpr float kContactSlop = 0.001f;  // solid shapes closer than this touch
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.004f;
constexpr float kMeshMargin = 0.01f;
constexpr float kSleepLinear = 0.1f;   // m/s below which a body may fall asleep
constexpr float kSleepAngular = 0.1f;  // rad/s
constexpr int kAllGroups = -1;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
    bool Finite() const { return platform::Finite(position) && platform::Finite(rotation); }
};

Pose ObjectPose(const GameObject& o) {
    return {o.Position(), o.Rotation().Normalized()};
}
Pose ShapePose(const Pose& object, const ColliderShape& shape) {
    return {object.position + object.rotation * shape.center, object.rotation};
}
// A pose seen from another pose's frame (rotation only; scale is already in the shapes).
Pose Relative(const Pose& frame, const Pose& pose) {
    Quaternion inverse = frame.rotation.Inverse();
    return {inverse * (pose.position - frame.position), (inverse * pose.rotation).Normalized()};
}
// Float noise in a recomputed pose must not count as movement, or resting bodies never sleep.
bool Near(const Pose& a, const Pose& b) {
    float dot = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y + a.rotation.z * b.rotation.z +
                a.rotation.w * b.rotation.w;
    return (a.position - b.position).SqrMagnitude() < 1e-10f && std::fabs(dot) > 1 - 1e-7f;
}
btTransform ToTransform(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}
uint32_t KeyLow(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
uint32_t KeyHigh(uint64_t key) {
    return static_cast<uint32_t>(key & 0xffffffffu);
}
bool KeyHas(uint64_t key, uint32_t serial) {
    return KeyLow(key) == serial || KeyHigh(key) == serial;
}

int LayerOf(const GameObject& o) {
    return o.layer >= 0 && o.layer < Layers::kCount ? o.layer : 0;
}
int GroupOf(int layer) {
    return static_cast<int>(1u << layer);
}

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
            return std::max(d.x * d.y * d.z, 1e-9f);
        }
    }
    return 0;
}

}  // namespace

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
    std::vector<const GameObject*> chain;  // ancestors when last looked at
    ColliderShape desc;                    // shape as last built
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

namespace {

bool IsTrigger(const ProxyBase* p) {
    return !p->isBody && static_cast<const ColliderProxy*>(p)->trigger;
}

const ProxyBase* ProxyOf(const btCollisionObject* o) {
    return static_cast<const ProxyBase*>(o->getUserPointer());
}

ColliderProxy* ResolvePart(const ProxyBase* p, int part) {
    if (!p->isBody) return const_cast<ColliderProxy*>(static_cast<const ColliderProxy*>(p));
    const auto& children = static_cast<const BodyProxy*>(p)->children;
    if (children.size() == 1) return children[0];
    if (part >= 0 && static_cast<size_t>(part) < children.size()) return children[static_cast<size_t>(part)];
    return nullptr;
}

// Which pairs of Bullet objects are worth a look: anything with a trigger (the game moves many
// triggers and solid props by their transforms, so triggers see static shapes too) and anything
// with a dynamic body. Shapes of one body, or of one static piece and its parts, never pair.
struct PairFilter : btOverlapFilterCallback {
    struct Info {
        const GameObject* object = nullptr;
        const BodyProxy* attached = nullptr;
        bool trigger = false;
        bool dynamic = false;
        bool empty = false;
    };
    static Info InfoOf(const ProxyBase* p) {
        Info info;
        if (p->isBody) {
            auto* b = static_cast<const BodyProxy*>(p);
            info.object = b->object;
            info.attached = b;
            info.dynamic = !b->settings.kinematic;
            info.empty = b->children.empty();
        } else {
            auto* c = static_cast<const ColliderProxy*>(p);
            info.object = &c->collider->gameObject();
            info.attached = c->attached;
            info.trigger = c->trigger;
        }
        return info;
    }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        auto* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        Info ia = InfoOf(a), ib = InfoOf(b);
        if (ia.empty || ib.empty || ia.object == ib.object) return false;
        if (ia.attached || ib.attached) {
            if (ia.attached == ib.attached) return false;
        } else if (ia.object->IsChildOf(*ib.object) || ib.object->IsChildOf(*ia.object)) {
            return false;
        }
        return ia.trigger || ib.trigger || ia.dynamic || ib.dynamic;
    }
};

// Triggers keep watching bodies that have fallen asleep inside them, which Bullet would skip.
// A pair where neither side moved since its last look keeps its contacts as they were, which
// spares the many volumes that stand on floors and by shelves a test every step.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    TriggerDispatcher(btCollisionConfiguration* config, const uint64_t* step)
        : btCollisionDispatcher(config), step_(step) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return Moving(a) || Moving(b);
        return btCollisionDispatcher::needsCollision(a, b);
    }

private:
    bool Moving(const btCollisionObject* o) const;
    const uint64_t* step_;
};

bool TriggerDispatcher::Moving(const btCollisionObject* o) const {
    const ProxyBase* p = ProxyOf(o);
    if (!p || p->isBody) return o->isActive();
    return static_cast<const ColliderProxy*>(p)->lastMoved == *step_;
}

struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (btRigidBody* body = btRigidBody::upcast(o); body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
};

}  // namespace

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
        Ref<Collider> a;
        Ref<Collider> b;
        Ref<Rigidbody> bodyA;
        Ref<Rigidbody> bodyB;
    };
    using Hook = void (Component::*)(Collider&);

    explicit Impl(PhysicsWorld& owner_)
        : owner(owner_), dispatcher(&config, &stepSerial), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(ToBt(gravity));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static shapes are moved by hand (Move), so only moving bodies need their boxes refreshed.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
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
    std::unordered_map<uint32_t, ColliderProxy*> bySerial;
    uint32_t nextSerial = 1;
    std::vector<TriggerPair> triggerPairs;  // sorted by key
    std::vector<uint64_t> contactPairs;     // sorted
    std::vector<BodyProxy*> dirtyBodies;
    // Shapes taken out of bodies live until the bodies holding them are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
    std::vector<uint64_t> touchingTriggers, touchingSolids;
    std::vector<Event> events;

    // ---- colliders ----

    void AddCollider(Collider& c) {
        if (c.proxy_) return;
        auto p = std::make_unique<ColliderProxy>();
        p->collider = &c;
        p->serial = nextSerial++;
        p->index = colliders.size();
        c.proxy_ = p.get();
        c.world_ = &owner;
        bySerial[p->serial] = p.get();
        colliders.push_back(std::move(p));
        Reconcile(*colliders.back(), true);
        FlushDirty();
    }

    void RemoveCollider(Collider& c, bool notify) {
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
            if (auto it = bySerial.find(otherSerial); it != bySerial.end())
                exits.push_back({it->second->collider, it->second->collider->attached_});
        }
        std::erase_if(triggerPairs, [&](const TriggerPair& s) { return KeyHas(s.key, serial); });
        std::erase_if(contactPairs, [&](uint64_t key) { return KeyHas(key, serial); });
        Ref<Collider> self(&c);
        Ref<Rigidbody> selfBody(c.attached_);
        Teardown(*p);
        FlushDirty();
        bySerial.erase(serial);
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
    void Reconcile(ColliderProxy& p, bool recheckAttachment) {
        Collider& c = *p.collider;
        GameObject& o = c.gameObject();
        bool chainChanged = RefreshChain(p) || p.chainPending;
        p.chainPending = false;
        BodyProxy* attached = (recheckAttachment || chainChanged) ? FindAttached(o) : p.attached;
        Pose pose = ObjectPose(o);
        if (!pose.Finite()) {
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
        ColliderShape desc;
        std::string problem;
        bool ok = c.Describe(o.LossyScale(), desc, problem);
        if (!ok && problem != p.problem)
            Log::Error("Collider on '{}': {}; it takes no part in physics until that is fixed", o.name,
                       problem);
        p.problem = ok ? std::string() : problem;
        bool trigger = c.isTrigger;
        bool structural = p.needsBuild || attached != p.attached || trigger != p.trigger || ok != p.built ||
                          (ok && !(desc == p.desc));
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
            Pose shapePose = ShapePose(pose, p.desc);
            if (!(shapePose == p.pose)) Move(p, shapePose);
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

    bool RefreshChain(ColliderProxy& p) {
        const GameObject* o = p.collider->gameObject().Parent();
        size_t i = 0;
        for (; o; o = o->Parent(), ++i)
            if (i >= p.chain.size() || p.chain[i] != o) break;
        if (!o && i == p.chain.size()) return false;
        p.chain.clear();
        for (o = p.collider->gameObject().Parent(); o; o = o->Parent()) p.chain.push_back(o);
        return true;
    }

    BodyProxy* FindAttached(const GameObject& o) const {
        if (bodyByObject.empty()) return nullptr;
        for (const GameObject* g = &o; g; g = g->Parent())
            if (auto it = bodyByObject.find(g); it != bodyByObject.end()) return it->second;
        return nullptr;
    }

    void Teardown(ColliderProxy& p) {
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
        if (p.shape) retiredShapes.push_back(std::move(p.shape));
        if (p.mesh) retiredMeshes.push_back(std::move(p.mesh));
        p.built = false;
    }

    void Build(ColliderProxy& p, const Pose& pose) {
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

    std::unique_ptr<btCollisionShape> MakeShape(ColliderProxy& p, bool partOfBody) {
        const ColliderShape& d = p.desc;
        switch (d.kind) {
            case ColliderShape::Kind::Box: {
                auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
                // Bullet keeps the margin inside the box; small goods need a thinner one.
                float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
                box->setMargin(std::min(kBoxMargin, smallest * 0.2f));
                return box;
            }
            case ColliderShape::Kind::Sphere:
                return std::make_unique<btSphereShape>(d.radius);
            case ColliderShape::Kind::Capsule: {
                float cylinder = d.height - 2 * d.radius;
                if (cylinder <= 1e-5f) return std::make_unique<btSphereShape>(d.radius);
                if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
                if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
                return std::make_unique<btCapsuleShape>(d.radius, cylinder);
            }
            case ColliderShape::Kind::Mesh:
                break;
        }
        if (d.convex || partOfBody) {
            if (!d.convex && !p.hullWarned) {
                Log::Warning(
                    "Mesh collider on '{}' moves with a rigid body, so its convex hull stands in for it",
                    p.collider->gameObject().name);
                p.hullWarned = true;
            }
            auto hull = std::make_unique<btConvexHullShape>();
            for (Vector3 v : *d.vertices) hull->addPoint(ToBt(platform::Scale(d.scale, v)), false);
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            return hull;
        }
        auto mesh = std::make_unique<btTriangleMesh>();
        const auto& v = *d.vertices;
        const auto& t = *d.triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            auto at = [&](size_t k) {
                return ToBt(platform::Scale(d.scale, v[static_cast<size_t>(t[i + k])]));
            };
            mesh->addTriangle(at(0), at(1), at(2), false);
        }
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        shape->setMargin(kMeshMargin);
        p.mesh = std::move(mesh);
        return shape;
    }

    void Move(ColliderProxy& p, const Pose& pose) {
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
    void Refile(btCollisionObject& o) {
        btBroadphaseProxy* handle = o.getBroadphaseHandle();
        int group = handle->m_collisionFilterGroup;
        int mask = handle->m_collisionFilterMask;
        world.removeCollisionObject(&o);
        world.addCollisionObject(&o, group, mask);
    }

    // Bodies resting on or against a shape that moves or goes would otherwise sleep in mid-air.
    void Wake(btCollisionObject& o) {
        if (bodies.empty() || !o.getCollisionShape()) return;
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        btVector3 pad(0.05f, 0.05f, 0.05f);
        WakeCallback wake;
        broadphase.aabbTest(lo - pad, hi + pad, wake);
    }

    // ---- bodies ----

    void AddBody(Rigidbody& rb) {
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
        b->body->setUserPointer(static_cast<ProxyBase*>(b.get()));
        b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->settings = ReadSettings(*b);
        rb.proxy_ = b.get();
        rb.world_ = &owner;
        bodyByObject[&o] = b.get();
        bodies.push_back(std::move(b));
        BodyProxy& added = *bodies.back();
        if (added.settings.kinematic) rb.velocity = rb.angularVelocity = Vector3{};
        MarkDirty(added);
        for (size_t i = 0; i < colliders.size(); ++i) Reconcile(*colliders[i], true);
        FlushDirty();
    }

    void RemoveBody(Rigidbody& rb) {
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
            c->needsBuild = true;
        }
        std::erase(dirtyBodies, b);
        rb.proxy_ = nullptr;
        rb.world_ = nullptr;
        rb.sleeping_ = false;
        size_t index = b->index;
        if (index + 1 != bodies.size()) {
            std::swap(bodies[index], bodies.back());
            bodies[index]->index = index;
        }
        bodies.pop_back();  // frees b, its compound before the retired shapes below
        for (ColliderProxy* c : affected) Reconcile(*c, true);
        FlushDirty();
    }

    BodySettings ReadSettings(BodyProxy& b) {
        const Rigidbody& rb = *b.rb;
        BodySettings s{rb.isKinematic, rb.useGravity, rb.mass, rb.drag, rb.angularDrag, rb.constraints};
        auto keep = [](float& value, float last, bool zeroAllowed) {
            bool ok = std::isfinite(value) && (zeroAllowed ? value >= 0 : value > 0);
            if (!ok) value = last;
            return !ok;
        };
        bool bad = keep(s.mass, b.settings.mass, false);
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

    void MarkDirty(BodyProxy& b) {
        if (b.dirty) return;
        b.dirty = true;
        dirtyBodies.push_back(&b);
    }

    void FlushDirty() {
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
    static Pose PartPose(const BodyProxy& b, const Pose& bodyPose, const ColliderProxy& c) {
        const GameObject& o = c.collider->gameObject();
        if (&o == b.object) return {c.desc.center, Quaternion::Identity()};
        Pose rel = Relative(bodyPose, ShapePose(ObjectPose(o), c.desc));
        return rel.Finite() ? rel : Pose{};
    }

    btTransform BodyTransform(const BodyProxy& b, const Pose& pose) const {
        return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * b.centerOfMass));
    }

    void RebuildBody(BodyProxy& b) {
        b.dirty = false;
        btRigidBody& body = *b.body;
        if (b.inWorld) {
            Wake(body);
            world.removeRigidBody(&body);
            b.inWorld = false;
        }
        Pose pose = ObjectPose(*b.object);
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
        body.setCollisionShape(shape);
        b.compound = std::move(compound);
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
        body.forceActivationState(b.settings.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0);
        b.inWorld = true;
        rb.sleeping_ = false;
        Wake(body);
    }

    void ApplySettings(BodyProxy& b) {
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
            float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 0.01f);
            body.setCcdMotionThreshold(smallest * 0.1f);
            body.setCcdSweptSphereRadius(smallest * 0.45f);
        } else {
            body.setCcdMotionThreshold(0);
        }
    }

    static btVector3 LinearFactor(RigidbodyConstraints c) {
        return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
    }
    static btVector3 AngularFactor(RigidbodyConstraints c) {
        return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
    }

    void PushVelocities(BodyProxy& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (!Finite(rb.velocity)) {
            Log::Error("Velocity of '{}' is not a number; it keeps its last one", b.object->name);
            rb.velocity = b.pushedVelocity;
        }
        if (!Finite(rb.angularVelocity)) {
            Log::Error("Angular velocity of '{}' is not a number; it keeps its last one", b.object->name);
            rb.angularVelocity = b.pushedAngularVelocity;
        }
        body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
        body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
        rb.velocity = b.pushedVelocity = FromBt(body.getLinearVelocity());
        rb.angularVelocity = b.pushedAngularVelocity = FromBt(body.getAngularVelocity());
    }

    void SyncBody(BodyProxy& b) {
        Rigidbody& rb = *b.rb;
        GameObject& o = *b.object;
        btRigidBody& body = *b.body;
        BodySettings s = ReadSettings(b);
        if (s.kinematic != b.settings.kinematic) {
            b.settings = s;
            if (s.kinematic) rb.velocity = rb.angularVelocity = Vector3{};
            MarkDirty(b);
        } else if (!(s == b.settings)) {
            b.settings = s;
            ApplySettings(b);
            if (!s.kinematic) body.activate(true);
        }
        bool sweep = false;
        if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
            if (rb.hasMovePosition_) o.SetPosition(rb.movePosition_);
            if (rb.hasMoveRotation_) o.SetRotation(rb.moveRotation_);
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            sweep = s.kinematic;
        }
        Pose pose = ObjectPose(o);
        if (!pose.Finite()) {
            if (!b.poseBad)
                Log::Error(
                    "Object '{}' has a position or rotation that is not a number; its body puts it back",
                    o.name);
            b.poseBad = true;
            pose = b.written;
        } else {
            b.poseBad = false;
        }
        if (b.dirty) return;  // the rebuild places the body from the object; forces wait a step
        if (s.kinematic) {
            if (!(pose == b.kinematicTarget)) {
                b.kinematicTarget = pose;
                body.setWorldTransform(BodyTransform(b, pose));
                // A sweep leaves the old pose behind, so Bullet derives the velocity that pushes others.
                if (!sweep) body.setInterpolationWorldTransform(body.getWorldTransform());
            }
            ClearPending(rb);
            rb.wakeRequested_ = false;
            return;
        }
        if (!(pose == b.written)) {  // the game placed the object: the body jumps there
            body.setWorldTransform(BodyTransform(b, pose));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
            world.updateSingleAabb(&body);
            b.written = pose;
        }
        if (!(rb.velocity == b.pushedVelocity) || !(rb.angularVelocity == b.pushedAngularVelocity)) {
            PushVelocities(b);
            body.activate(true);
        }
        const Vector3 none{};
        bool push = !(rb.pendingForce_ == none) || !(rb.pendingTorque_ == none) ||
                    !(rb.pendingAngularImpulse_ == none) || !(rb.pendingAngularAcceleration_ == none);
        if (push) {
            body.applyCentralForce(ToBt(rb.pendingForce_));
            body.applyTorque(ToBt(rb.pendingTorque_));
            body.applyTorqueImpulse(ToBt(rb.pendingAngularImpulse_));
            btMatrix3x3 inverseInertia = body.getInvInertiaTensorWorld();
            if (!(rb.pendingAngularAcceleration_ == none) && std::fabs(inverseInertia.determinant()) > 1e-12f)
                body.applyTorque(inverseInertia.inverse() * ToBt(rb.pendingAngularAcceleration_));
        }
        ClearPending(rb);
        if (push || rb.wakeRequested_) body.activate(true);
        rb.wakeRequested_ = false;
    }

    static void ClearPending(Rigidbody& rb) {
        rb.pendingForce_ = rb.pendingTorque_ = rb.pendingAngularImpulse_ = rb.pendingAngularAcceleration_ =
            Vector3{};
    }

    // ---- the step ----

    void Sync() {
        for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
        FlushDirty();
        for (size_t i = 0; i < colliders.size(); ++i) Reconcile(*colliders[i], false);
        FlushDirty();
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyProxy& b = *bp;
            if (!b.inWorld) continue;
            btRigidBody& body = *b.body;
            Rigidbody& rb = *b.rb;
            if (b.settings.kinematic) {
                rb.sleeping_ = false;
                continue;
            }
            if (body.isActive() || b.poseBad) {
                const btTransform& t = body.getWorldTransform();
                Quaternion rotation = FromBt(t.getRotation()).Normalized();
                Vector3 position = FromBt(t.getOrigin()) - rotation * b.centerOfMass;
                b.object->SetPosition(position);
                b.object->SetRotation(rotation);
                b.written = ObjectPose(*b.object);
                b.poseBad = false;
            }
            rb.velocity = b.pushedVelocity = FromBt(body.getLinearVelocity());
            rb.angularVelocity = b.pushedAngularVelocity = FromBt(body.getAngularVelocity());
            rb.sleeping_ = body.getActivationState() == ISLAND_SLEEPING;
        }
    }

    void Gather() {
        touchingTriggers.clear();
        touchingSolids.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const ProxyBase* a = ProxyOf(m->getBody0());
            const ProxyBase* b = ProxyOf(m->getBody1());
            if (!a || !b) continue;
            bool trigger = IsTrigger(a) || IsTrigger(b);
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                float d = pt.getDistance();
                if (trigger ? d >= 0 : d > kContactSlop) continue;
                ColliderProxy* ca = ResolvePart(a, pt.m_index0);
                ColliderProxy* cb = ResolvePart(b, pt.m_index1);
                if (!ca || !cb || ca == cb) continue;
                (trigger ? touchingTriggers : touchingSolids).push_back(PairKey(ca->serial, cb->serial));
            }
        }
        for (auto* list : {&touchingTriggers, &touchingSolids}) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
    }

    Event MakeEvent(EventKind kind, uint64_t key) const {
        Collider* a = bySerial.at(KeyLow(key))->collider;
        Collider* b = bySerial.at(KeyHigh(key))->collider;
        return {kind,
                key,
                Ref<Collider>(a),
                Ref<Collider>(b),
                Ref<Rigidbody>(a->attached_),
                Ref<Rigidbody>(b->attached_)};
    }

    void Dispatch() {
        Gather();
        events.clear();
        std::vector<TriggerPair> next;
        next.reserve(touchingTriggers.size());
        const auto& prev = triggerPairs;
        const auto& now = touchingTriggers;
        size_t i = 0, j = 0;
        while (i < prev.size() || j < now.size()) {
            if (j == now.size() || (i < prev.size() && prev[i].key < now[j])) {
                if (prev[i].entered) events.push_back(MakeEvent(EventKind::Exit, prev[i].key));
                ++i;
            } else if (i == prev.size() || now[j] < prev[i].key) {
                next.push_back({now[j], false});
                events.push_back(MakeEvent(EventKind::Enter, now[j]));
                ++j;
            } else {
                next.push_back({now[j], prev[i].entered});
                events.push_back(MakeEvent(prev[i].entered ? EventKind::Stay : EventKind::Enter, now[j]));
                ++i;
                ++j;
            }
        }
        triggerPairs = std::move(next);
        for (uint64_t key : touchingSolids)
            if (!std::binary_search(contactPairs.begin(), contactPairs.end(), key))
                events.push_back(MakeEvent(EventKind::Contact, key));
        contactPairs = touchingSolids;

        // Callbacks may switch colliders off or on; each call first checks its pair still holds.
        auto pending = std::move(events);
        events.clear();
        for (const Event& e : pending) {
            switch (e.kind) {
                case EventKind::Exit:
                    Notify(e.a, e.bodyA, e.b, &Component::OnTriggerExit, nullptr);
                    Notify(e.b, e.bodyB, e.a, &Component::OnTriggerExit, nullptr);
                    break;
                case EventKind::Enter:
                case EventKind::Stay: {
                    TriggerPair* state = FindPair(e.key);
                    if (!state || !Alive(e.key)) break;
                    state->entered = true;
                    Hook hook =
                        e.kind == EventKind::Enter ? &Component::OnTriggerEnter : &Component::OnTriggerStay;
                    auto holds = [this, key = e.key] { return FindPair(key) && Alive(key); };
                    Notify(e.a, e.bodyA, e.b, hook, holds);
                    Notify(e.b, e.bodyB, e.a, hook, holds);
                    break;
                }
                case EventKind::Contact: {
                    auto holds = [this, key = e.key] { return Alive(key); };
                    if (!holds()) break;
                    Notify(e.a, e.bodyA, e.b, &Component::OnCollisionEnter, holds);
                    Notify(e.b, e.bodyB, e.a, &Component::OnCollisionEnter, holds);
                    break;
                }
            }
        }
        pending.clear();
        events = std::move(pending);  // keeps the capacity
    }

    TriggerPair* FindPair(uint64_t key) {
        auto it = std::lower_bound(triggerPairs.begin(), triggerPairs.end(), key,
                                   [](const TriggerPair& s, uint64_t k) { return s.key < k; });
        return it != triggerPairs.end() && it->key == key ? &*it : nullptr;
    }
    bool Alive(uint64_t key) const { return bySerial.count(KeyLow(key)) && bySerial.count(KeyHigh(key)); }

    // Calls the hook on every switched-on component of the collider's object, and of its body's
    // object when that is another one, while the pair still holds and both sides still exist.
    template <typename Holds>
    void Notify(const Ref<Collider>& self, const Ref<Rigidbody>& body, const Ref<Collider>& other, Hook hook,
                Holds holds) {
        Collider* collider = self.Get();
        if (!collider) return;
        Ref<GameObject> object(&collider->gameObject());
        NotifyObject(object, other, hook, holds);
        Rigidbody* rb = body.Get();
        if (rb && &rb->gameObject() != object.Get())
            NotifyObject(Ref<GameObject>(&rb->gameObject()), other, hook, holds);
    }
    template <typename Holds>
    void NotifyObject(const Ref<GameObject>& object, const Ref<Collider>& other, Hook hook, Holds holds) {
        for (size_t i = 0;; ++i) {
            GameObject* o = object.Get();
            Collider* partner = other.Get();
            if (!o || !partner || !o->ActiveInHierarchy() || o->IsDestroyed()) return;
            if constexpr (!std::is_same_v<Holds, std::nullptr_t>)
                if (!holds()) return;
            const auto& components = o->Components();
            if (i >= components.size()) return;
            Component& c = *components[i];
            if (c.IsActiveAndEnabled()) (c.*hook)(*partner);
        }
    }

    // ---- rays ----

    struct RayCallback : btCollisionWorld::RayResultCallback {
        RayCallback(uint32_t mask_, bool triggers_, bool all_) : mask(mask_), triggers(triggers_), all(all_) {
            m_collisionFilterGroup = kAllGroups;
            m_collisionFilterMask = static_cast<int>(mask_);
        }
        uint32_t mask;
        bool triggers;
        bool all;
        struct Hit {
            ColliderProxy* collider;
            float fraction;
            btVector3 normal;
        };
        Hit best{nullptr, 1, btVector3(0, 0, 0)};
        std::vector<Hit> hits;

        bool Allowed(const ColliderProxy& c) const {
            return (mask & (1u << LayerOf(c.collider->gameObject()))) != 0;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ProxyBase* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!p) return false;
            if (p->isBody) return !static_cast<const BodyProxy*>(p)->children.empty();
            auto* c = static_cast<const ColliderProxy*>(p);
            return (triggers || !c->trigger) && Allowed(*c);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const ProxyBase* p = ProxyOf(r.m_collisionObject);
            int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderProxy* c = p ? ResolvePart(p, part) : nullptr;
            if (!c || !Allowed(*c)) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (all) {
                hits.push_back({c, r.m_hitFraction, normal});
                return m_closestHitFraction;
            }
            if (r.m_hitFraction >= m_closestHitFraction && best.collider) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = {c, r.m_hitFraction, normal};
            return r.m_hitFraction;
        }
    };

    // Walks the broadphase along a ray. Boxes and balls, most of a store, are met in closed form
    // (exact, several times faster than Bullet's iterative cast); other shapes go to Bullet.
    struct RayWalker : btBroadphaseRayCallback {
        RayWalker(const btVector3& from_, const btVector3& to_, RayCallback& result_)
            : from(from_), to(to_), result(result_) {
            btVector3 direction = (to - from).normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = direction.dot(to - from);
        }
        btVector3 from, to;
        RayCallback& result;

        bool process(const btBroadphaseProxy* proxy) override {
            if (result.m_closestHitFraction == 0) return false;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!result.needsCollision(o->getBroadphaseHandle())) return true;
            const btCollisionShape* shape = o->getCollisionShape();
            switch (shape->getShapeType()) {
                case BOX_SHAPE_PROXYTYPE:
                    Box(*o, static_cast<const btBoxShape&>(*shape));
                    break;
                case SPHERE_SHAPE_PROXYTYPE:
                    Ball(*o, static_cast<const btSphereShape&>(*shape));
                    break;
                default:
                    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                    btTransform(btQuaternion::getIdentity(), to), o, shape,
                                                    o->getWorldTransform(), result);
            }
            return true;
        }
        void Report(const btCollisionObject& o, const btVector3& normal, btScalar fraction) {
            // A ray that starts inside a shape does not see it, as a camera inside a volume
            // still sees what lies beyond.
            if (fraction < 0 || fraction >= result.m_closestHitFraction) return;
            btCollisionWorld::LocalRayResult hit(&o, nullptr, normal, fraction);
            result.addSingleResult(hit, true);
        }
        void Box(const btCollisionObject& o, const btBoxShape& box) {
            const btTransform& t = o.getWorldTransform();
            btVector3 half = box.getHalfExtentsWithMargin();
            btVector3 a = t.invXform(from), d = t.invXform(to) - a;
            btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(d[i]) < 1e-12f) {
                    if (a[i] < -half[i] || a[i] > half[i]) return;
                    continue;
                }
                btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > enter) {
                    enter = t1;
                    axis = i;
                }
                leave = std::min(leave, t2);
            }
            if (axis < 0 || enter > leave || enter < 0) return;
            btVector3 normal(0, 0, 0);
            normal[axis] = d[axis] > 0 ? -1 : 1;
            Report(o, t.getBasis() * normal, enter);
        }
        void Ball(const btCollisionObject& o, const btSphereShape& ball) {
            btVector3 c = o.getWorldTransform().getOrigin();
            btScalar r = ball.getRadius();
            btVector3 f = from - c, d = to - from;
            btScalar qa = d.dot(d), qb = 2 * f.dot(d), qc = f.dot(f) - r * r;
            if (qc < 0) return;  // starts inside
            btScalar disc = qb * qb - 4 * qa * qc;
            if (disc < 0) return;
            btScalar fraction = (-qb - std::sqrt(disc)) / (2 * qa);
            btVector3 point = from + d * fraction;
            Report(o, (point - c).normalized(), fraction);
        }
    };

    static bool CheckRay(Vector3 origin, Vector3& direction, float& maxDistance) {
        if (!Finite(origin) || !Finite(direction)) {
            Log::Error("Ray cast from or along a value that is not a number; nothing is hit");
            return false;
        }
        float length = direction.Magnitude();
        if (length < 1e-6f) {
            Log::Error("Ray cast with a zero direction; nothing is hit");
            return false;
        }
        direction = direction / length;
        if (std::isnan(maxDistance)) {
            Log::Error("Ray cast with a distance that is not a number; nothing is hit");
            return false;
        }
        if (maxDistance <= 0) return false;
        maxDistance = std::min(maxDistance, kMaxRayDistance);
        return true;
    }

    void CastRay(Vector3 origin, Vector3 span, RayCallback& callback) {
        btVector3 from = ToBt(origin), to = ToBt(origin + span);
        RayWalker walker(from, to, callback);
        broadphase.rayTest(from, to, walker);
    }

    RaycastHit MakeHit(const RayCallback::Hit& h, Vector3 origin, Vector3 direction,
                       float maxDistance) const {
        RaycastHit hit;
        hit.collider = h.collider->collider;
        hit.gameObject = &hit.collider->gameObject();
        hit.rigidbody = hit.collider->attached_;
        hit.distance = h.fraction * maxDistance;
        hit.point = origin + direction * hit.distance;
        hit.normal = FromBt(h.normal).Normalized();
        return hit;
    }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    // Shapes switched on before the world existed join it now.
    if (Engine* engine = Engine::Current()) {
        for (Rigidbody* rb : engine->FindObjectsOfType<Rigidbody>())
            if (rb->IsActiveAndEnabled()) impl_->AddBody(*rb);
        for (Collider* c : engine->FindObjectsOfType<Collider>())
            if (c->IsActiveAndEnabled()) impl_->AddCollider(*c);
    }
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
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
        b->body->activate(true);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    if (!std::isfinite(dt) || dt <= 0) {
        Log::Error("Physics step of {} s skipped; steps must be above zero", dt);
        return;
    }
    impl_->Sync();
    impl_->world.stepSimulation(dt, 0);
    ++impl_->stepSerial;  // what moves from here on is looked at in the next step
    impl_->WriteBack();
    impl_->Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit, bool includeTriggers) const {
    if (!Impl::CheckRay(origin, direction, maxDistance)) return false;
    Impl::RayCallback callback(layerMask.value, includeTriggers, false);
    impl_->CastRay(origin, direction * maxDistance, callback);
    if (!callback.best.collider) return false;
    hit = impl_->MakeHit(callback.best, origin, direction, maxDistance);
    return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                           bool includeTriggers) const {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, includeTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 LayerMask layerMask, bool includeTriggers) const {
    std::vector<RaycastHit> out;
    if (!Impl::CheckRay(origin, direction, maxDistance)) return out;
    Impl::RayCallback callback(layerMask.value, includeTriggers, true);
    impl_->CastRay(origin, direction * maxDistance, callback);
    auto& hits = callback.hits;
    // A mesh reports each face it crosses; keep the nearest per collider.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.collider != b.collider ? a.collider < b.collider : a.fraction < b.fraction;
    });
    for (size_t i = 0; i < hits.size(); ++i)
        if (i == 0 || hits[i].collider != hits[i - 1].collider)
            out.push_back(impl_->MakeHit(hits[i], origin, direction, maxDistance));
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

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

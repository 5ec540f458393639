/*
 * Joins a collider to its engine's physics world and works out its world-space bounding box.
 * OnEnable registers it; OnDisable, OnDestroy and the destructor take it out, but only while
 * world_ is set. Bounds reads the object's transform and calls Describe itself, so it needs no
 * physics world.
 */
#include "platform/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"

namespace platform {

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

Collider::~Collider() {
    // The engine switches a collider off before it goes; this only guards a collider freed
    // some other way, and tells nobody, since its object is already being torn down.
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    Leave();
}

void Collider::OnDestroy() {
    Leave();
}

void Collider::Leave() {
    if (world_) world_->RemoveCollider(*this, true);
}

platform::Bounds Collider::Bounds() const {
    const GameObject& o = gameObject();
    Vector3 position = o.Position();
    Quaternion rotation = o.Rotation().Normalized();
    Vector3 scale = o.LossyScale();
    ColliderShape shape;
    std::string problem;
    if (!Describe(scale, shape, problem)) return platform::Bounds(position, {});
    Vector3 center = position + rotation * shape.center;
    // The absolute rotated axes say how far one unit along each local axis reaches along the world
    // axes.
    Vector3 ax = Abs(rotation * Vector3::Right()), ay = Abs(rotation * Vector3::Up()),
            az = Abs(rotation * Vector3::Forward());
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // Half extents of 1 turned 45 degrees about y reach about 0.71 + 0.71 = 1.41 along x
            // and z.
            return platform::Bounds(
                center,
                (ax * shape.halfExtents.x + ay * shape.halfExtents.y + az * shape.halfExtents.z) * 2.0f);
        case ColliderShape::Kind::Sphere:
            return platform::Bounds(center, Vector3::One() * (2.0f * shape.radius));
        case ColliderShape::Kind::Capsule: {
            Vector3 along = shape.axis == 0 ? ax : (shape.axis == 1 ? ay : az);
            // Half the distance between the cap centres: height 4 and radius 1 give 1, and adding
            // the radius brings the reach along the axis to 2.
            float halfSegment = std::max(shape.height * 0.5f - shape.radius, 0.0f);
            return platform::Bounds(center, (along * halfSegment + Vector3::One() * shape.radius) * 2.0f);
        }
        case ColliderShape::Kind::Mesh: {
            Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
            for (Vector3 v : *shape.vertices) {
                // Scale goes first because vertices are in unscaled object space; rotating before
                // an uneven scale would skew the mesh.
                Vector3 w = center + rotation * platform::Scale(shape.scale, v);
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
            }
            return platform::Bounds::FromMinMax(lo, hi);
        }
    }
    return platform::Bounds(center, {});
}

}  // namespace platform

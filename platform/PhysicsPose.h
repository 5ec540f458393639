#pragma once
// The game's vectors and rotations as Bullet takes them and back, and poses compared so that the
// noise of recomputing one does not count as movement.
#include <btBulletCollisionCommon.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace platform {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
    bool Finite() const { return platform::Finite(position) && platform::Finite(rotation); }
};

// An object's own transform, compared bit for bit: a world pose is a function of these along
// its chain, so while none of them changes it need not be composed again.
struct LocalTransform {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    explicit LocalTransform(const GameObject& o)
        : position(o.localPosition), rotation(o.localRotation), scale(o.localScale) {}
    bool Same(const GameObject& o) const {
        // Bit for bit, as a byte comparison would, without going through a copy.
        auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
        return ((bits(position.x) ^ bits(o.localPosition.x)) | (bits(position.y) ^ bits(o.localPosition.y)) |
                (bits(position.z) ^ bits(o.localPosition.z)) | (bits(rotation.x) ^ bits(o.localRotation.x)) |
                (bits(rotation.y) ^ bits(o.localRotation.y)) | (bits(rotation.z) ^ bits(o.localRotation.z)) |
                (bits(rotation.w) ^ bits(o.localRotation.w)) | (bits(scale.x) ^ bits(o.localScale.x)) |
                (bits(scale.y) ^ bits(o.localScale.y)) | (bits(scale.z) ^ bits(o.localScale.z))) == 0;
    }
};
static_assert(sizeof(LocalTransform) == 10 * sizeof(float), "compared as bytes: no padding");

inline Pose PoseOf(const GameObject::WorldTransform& world) {
    return {world.position, world.rotation.Normalized()};
}
inline Pose ObjectPose(const GameObject& o) {
    return PoseOf(o.World());
}
inline Pose ShapePose(const Pose& object, const ColliderShape& shape) {
    return {object.position + object.rotation * shape.center, object.rotation};
}
// A pose seen from another pose's frame (rotation only; scale is already in the shapes).
inline Pose Relative(const Pose& frame, const Pose& pose) {
    Quaternion inverse = frame.rotation.Inverse();
    return {inverse * (pose.position - frame.position), (inverse * pose.rotation).Normalized()};
}
// Float noise in a recomputed pose must not count as movement, or resting bodies never sleep.
inline bool Near(const Pose& a, const Pose& b) {
    float dot = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y + a.rotation.z * b.rotation.z +
                a.rotation.w * b.rotation.w;
    return (a.position - b.position).SqrMagnitude() < 1e-10f && std::fabs(dot) > 1 - 1e-7f;
}
inline btTransform ToTransform(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}

}  // namespace platform

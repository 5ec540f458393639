/*
 * Collects what the game asks of a body until PhysicsWorld, a friend of the class, takes it up in
 * a step. Forces add up in the pending fields, instant changes go straight into the velocities,
 * and moves are kept as one target each. Input that is not finite is refused, since one NaN added
 * to a sum would spoil the whole sum. Enabling joins the engine's physics world, and disabling or
 * destruction leaves it.
 */
#include "platform/Rigidbody.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"

namespace platform {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Covers a body still in a world when its memory goes; world_ is null if it never joined one.
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    // Without a physics world in the engine the component is enabled but stays unsimulated.
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    Leave();
}

void Rigidbody::OnDestroy() {
    Leave();
}

void Rigidbody::Leave() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("Force on '{}' is not a number; ignored", gameObject().name);
        return;
    }
    if (isKinematic) return;  // kinematic bodies move only as their object or MovePosition says
    // mass is a public field and may hold anything; an unusable one counts as 1, which also keeps
    // the impulse division away from zero.
    float m = std::isfinite(mass) && mass > 0 ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Turned into a force so both modes share one sum: 3 at mass 2 adds 6.
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            // Shows in velocity at once: an impulse of 10 at mass 2 adds 5.
            velocity += force / m;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error("Torque on '{}' is not a number; ignored", gameObject().name);
        return;
    }
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Kept apart from the torque sum, because turning it into torque takes the inertia,
            // which this class does not hold.
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!Finite(position)) {
        Log::Error("MovePosition of '{}' to a position that is not a number; ignored", gameObject().name);
        return;
    }
    movePosition_ = position;
    // The flag tells a move to the origin from no move at all. A second call before the step
    // replaces the first target.
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w)) {
        Log::Error("MoveRotation of '{}' to a rotation that is not a number; ignored", gameObject().name);
        return;
    }
    moveRotation_ = rotation.Normalized();
    hasMoveRotation_ = true;
}

}  // namespace platform

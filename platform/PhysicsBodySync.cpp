// Each step, before and after Bullet runs: what the game changed on bodies and objects goes into
// the world, and where the world moved dynamic bodies goes back to their objects.
#include <cmath>

#include "platform/Log.h"
#include "platform/PhysicsWorldImpl.h"

namespace platform {

// Exchanges poses, velocities and forces between components and Bullet bodies, telling the game's
// changes from Bullet's by remembering the values last exchanged. SyncBody compares the object's
// pose with written and its velocities with the pushed ones; a difference means the game stepped
// in, and the body follows. WriteBack copies a step's results out and stores them as the new
// reference. Any code that sets one side without updating that reference makes the next sync see a
// change.
void PhysicsWorld::Impl::PushVelocities(BodyProxy& b) {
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
    // The axis factors strip motion along frozen axes. Reading the result back below shows the
    // game the velocity really in use and keeps the next comparison equal.
    body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
    body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
    rb.velocity = b.pushedVelocity = FromBt(body.getLinearVelocity());
    rb.angularVelocity = b.pushedAngularVelocity = FromBt(body.getAngularVelocity());
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    GameObject& o = *b.object;
    btRigidBody& body = *b.body;
    BodySettings s = ReadSettings(b);
    // Switching between kinematic and dynamic goes through a full rebuild; other settings can be
    // applied to the body while it stays in the world.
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
        // Only a kinematic body sweeps to its requested pose; a dynamic one is placed there like
        // any object the game moved.
        sweep = s.kinematic;
    }
    Pose pose = ObjectPose(o);
    if (!pose.Finite()) {
        if (!b.poseBad)
            Log::Error("Object '{}' has a position or rotation that is not a number; its body puts it back",
                       o.name);
        b.poseBad = true;
        // Standing in the last good pose makes the comparisons below see no movement. For a
        // dynamic body the poseBad flag then has WriteBack restore the object, even if the body
        // sleeps.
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
        // Wake finds bodies through the broadphase, so the box has to be current before colliders
        // are reconciled.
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
        // Torque is inertia times angular acceleration: an inertia of 2 and an acceleration of 3
        // need a torque of 6. A nearly singular matrix is skipped, as its inverse would be
        // useless.
        btMatrix3x3 inverseInertia = body.getInvInertiaTensorWorld();
        if (!(rb.pendingAngularAcceleration_ == none) && std::fabs(inverseInertia.determinant()) > 1e-12f)
            body.applyTorque(inverseInertia.inverse() * ToBt(rb.pendingAngularAcceleration_));
    }
    ClearPending(rb);
    if (push || rb.wakeRequested_) body.activate(true);
    rb.wakeRequested_ = false;
}

void PhysicsWorld::Impl::ClearPending(Rigidbody& rb) {
    rb.pendingForce_ = rb.pendingTorque_ = rb.pendingAngularImpulse_ = rb.pendingAngularAcceleration_ =
        Vector3{};
}

// The first flush rebuilds bodies whose settings changed, so colliders are compared with
// up-to-date part poses; the second handles bodies that reconciling marked.
void PhysicsWorld::Impl::Sync() {
    for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
    FlushDirty();
    for (size_t i = 0; i < colliders.size(); ++i) Reconcile(*colliders[i], false);
    FlushDirty();
}

void PhysicsWorld::Impl::WriteBack() {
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
            // Undoes BodyTransform: a Bullet origin of (3, 1, 0) with an unrotated centre of mass
            // at (0, 1, 0) puts the object at (3, 0, 0).
            Vector3 position = FromBt(t.getOrigin()) - rotation * b.centerOfMass;
            b.object->SetPosition(position);
            b.object->SetRotation(rotation);
            // Read back from the object instead of reusing the values above, since going through
            // parent transforms may round them and SyncBody compares exactly.
            b.written = ObjectPose(*b.object);
            b.poseBad = false;
        }
        rb.velocity = b.pushedVelocity = FromBt(body.getLinearVelocity());
        rb.angularVelocity = b.pushedAngularVelocity = FromBt(body.getAngularVelocity());
        rb.sleeping_ = body.getActivationState() == ISLAND_SLEEPING;
    }
}

}  // namespace platform

#pragma once
// A body that physics moves: dynamic bodies fall, bounce and are pushed, and write their pose
// to the object after every physics step; kinematic bodies follow their object (a carried box)
// and push dynamic ones out of the way. The colliders on the object and below it form the body.
// Fields are read at the next physics step, so they can be switched at any time.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode {
    Force,           // mass times acceleration, spread over the next step
    Acceleration,    // like Force, ignoring mass
    Impulse,         // an instant change of momentum
    VelocityChange,  // an instant change of velocity, ignoring mass
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;             // kilograms; above zero
    float drag = 0;             // share of velocity lost per second, roughly
    float angularDrag = 0.05f;  // the same for spin
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vector3 velocity;         // world units per second; written back after every step
    Vector3 angularVelocity;  // radians per second, world axes

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Moves the body during the next step: a kinematic body sweeps there and pushes what is in
    // the way; a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // A resting body stops being simulated until something touches or moves it.
    bool IsSleeping() const { return sleeping_; }
    void WakeUp() { wakeRequested_ = true; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Leave();
    PhysicsWorld* world_ = nullptr;
    BodyProxy* proxy_ = nullptr;
    Vector3 pendingForce_;                // Force and Acceleration, as force
    Vector3 pendingTorque_;               // torque
    Vector3 pendingAngularAcceleration_;  // Acceleration torque, needs the body's inertia
    Vector3 pendingAngularImpulse_;       // Impulse torque, needs the body's inertia
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool wakeRequested_ = false;
    bool sleeping_ = false;
};

}  // namespace platform

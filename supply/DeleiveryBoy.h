#pragma once
// The delivery character: it appears at the entry with the box in its hands, waits a moment,
// opens the box, walks to the shelf it was called for and puts the goods on it one by one
// through the shelf rule the player uses (0.5 s apart, each saved at once). What the shelf will
// not take (the player stocked it meanwhile, or it is full) goes down on the delivery table,
// where it is a box like any other; then the character walks out to the exit and disappears,
// with the box only when it is empty. Its object is switched off while it is not out.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NavMeshAgent.h"
#include "platform/Ref.h"

namespace shopfloor {
class InteractableObject;
class ObjectCountinBox;
class ShelfDetails;
}  // namespace shopfloor

namespace supply {

class DeleviryManager;

class DeleiveryBoy : public platform::Component {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using Vector3 = platform::Vector3;

    enum class Phase { Idle, Arriving, WalkingIn, Placing, LeavingRest, WalkingOut };

    static constexpr const char* kBoxName = "DeliveryBox";
    static constexpr float kArriveWait = 2;
    static constexpr float kArrived = 0.3f;
    static constexpr float kNearTable = 1.5f;
    static constexpr float kWalkGivesUpAfter = 40;  // a walk it cannot finish ends where it was going
    static constexpr float kWalkSpeed = 2.5f;
    static constexpr float kGlideSeconds = 0.2f;

    Ref<DeleviryManager> Manager;
    Ref<platform::NavMeshAgent> agent;
    Vector3 startPos, endpos;  // the way in and out
    Vector3 deliveryArea;      // where what the shelf would not take is put down
    bool cango = false;
    bool isplaced = false;  // the box is done with; it heads for the exit
    float lastCallTime = -1000;
    float cooldown = 0.5f;
    Phase phase = Phase::Idle;
    Ref<shopfloor::ShelfDetails> shelf;

    static const char* PhaseName(Phase phase);
    bool Out() const { return phase != Phase::Idle; }
    shopfloor::InteractableObject* Box() const { return box_.Get(); }

    // Sets out from the entry with the box for the shelf.
    void SetOut(shopfloor::ShelfDetails& target, shopfloor::InteractableObject& box);
    // One placing attempt: one unit onto the shelf, or, when the shelf refuses it, the rest is
    // taken back to the delivery table. False when nothing was placed.
    bool Place();

    void Awake() override;
    void Update() override;

private:
    void WalkTo(Vector3 target, Phase next);
    bool Arrived(Vector3 target, float within) const;
    shopfloor::ObjectCountinBox* Contents() const;
    void PutDownRest();
    void Finish();

    Ref<shopfloor::InteractableObject> box_;
    Vector3 walkTarget_;
    float phaseTime_ = 0;
};

}  // namespace supply

/*
 * Carries one box at a time: PickUp parents the aimed box to the hold point, and Throw detaches it
 * and pushes it along the hold point's forward axis. held_ joins the two, as PickUp refuses while
 * it is set and Throw while it is empty.
 */
#include "sandbox/BoxCarrier.h"

#include "platform/Log.h"
#include "platform/Rigidbody.h"

namespace sandbox {

using namespace platform;

bool BoxCarrier::PickUp() {
    GameObject* box = aim ? aim->Target() : nullptr;
    if (held_ || !box || box->tag != "Box" || !holdPoint) {
        Log::Warning("Nothing to pick up");
        return false;
    }
    // Physics is switched off while the box is carried; Throw must undo this before it adds its
    // force.
    if (auto* body = box->GetComponent<Rigidbody>()) body->isKinematic = true;
    box->SetParent(holdPoint.Get(), false);
    box->localPosition = {};
    box->localRotation = Quaternion::Identity();
    held_ = box;
    Log::Info("Picked up {}", box->name);
    return true;
}

bool BoxCarrier::Throw() {
    GameObject* box = held_.Get();
    if (!box) {
        Log::Warning("Hands are empty");
        return false;
    }
    box->SetParent(nullptr, true);
    held_ = nullptr;
    if (auto* body = box->GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->AddForce(holdPoint->Forward() * throwSpeed, ForceMode::VelocityChange);
    }
    Log::Info("Threw {}", box->name);
    return true;
}

}  // namespace sandbox

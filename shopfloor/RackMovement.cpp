#include "shopfloor/RackMovement.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/NavMesh.h"
#include "platform/NavMeshSource.h"
#include "shopfloor/RackPlacementController.h"

namespace shopfloor {

using namespace platform;

void RackMovement::Start() {
    // A piece taken into placement before its first frame keeps moving.
    if (isMovable) {
        FindCamera();
        return;
    }
    Init();
}

void RackMovement::Init() {
    isMovable = false;
    if (bottomPlane) bottomPlane->SetActive(false);
    const int layer = Layers::NameToLayer(kRackLayer);
    if (layer >= 0) gameObject().layer = layer;
    FindCamera();
    lastValidPosition = gameObject().Position();
}

void RackMovement::FindCamera() {
    if (GameObject* camera = engine().FindWithTag("MainCamera")) playerCamera = camera->GetComponent<Camera>();
}

void RackMovement::SetMovable(bool movable) {
    isMovable = movable;
    // A piece made while the player was switched off for loading found no camera then: it
    // takes the one that looks now, when it is picked up.
    if (movable && (!playerCamera || !playerCamera->gameObject().ActiveInHierarchy())) FindCamera();
    blockers_.clear();
    isinvalid = false;
    if (meshCollider) meshCollider->SetEnabled(true);
    if (boxCollider) {
        boxCollider->isTrigger = true;
        boxCollider->SetEnabled(movable);
    }
    if (!movable) lastValidPosition = gameObject().Position();
    // Customers route around the piece where it stands, not where the player carries it; a
    // piece put down (moved or not) gets the walking map baked again around its new place.
    if (auto* footprint = gameObject().GetComponent<NavMeshSource>()) footprint->SetEnabled(!movable);
    if (auto* nav = engine().GetSystem<NavMesh>(); nav && !movable) nav->RequestRebuild();
}

Vector3 RackMovement::FollowPoint(const GameObject& camera) const {
    const float pitch = camera.EulerAngles().x;
    // Looking further down pushes the piece further away. With the default settings a pitch of 0.2
    // gives 0.4, raised to 1; 3 gives 6; 20 gives 40, cut to 10.
    const float distance = std::clamp(pitch * distanceMultiplier, minDistance, maxDistance);
    Vector3 direction = camera.Forward();
    direction.y = 0;
    // A camera looking straight down has no horizontal direction; the zero vector then puts the
    // piece directly below it.
    direction = direction.Magnitude() > 1e-5f ? direction.Normalized() : Vector3{};
    Vector3 point = camera.Position() + direction * distance;
    point.y = gameObject().Position().y;
    return point;
}

void RackMovement::Update() {
    if (!isMovable || !playerCamera) return;
    gameObject().SetPosition(FollowPoint(playerCamera->gameObject()));
}

bool RackMovement::Forbids(const Collider& other) const {
    const GameObject& o = other.gameObject();
    if (&o == &gameObject() || o.IsChildOf(gameObject())) return false;
    // Init puts resting furniture on the "Rack" layer, which is also the default layerName, so
    // other pieces block this one.
    return o.tag == kWallTag || o.layer == Layers::NameToLayer(layerName);
}

void RackMovement::Touch(Collider& other, bool touching) {
    if (!isMovable || !Forbids(other)) return;
    if (touching)
        blockers_.insert(&other);
    else
        blockers_.erase(&other);
    // One contact ending is not enough: a piece touching a wall and a rack stays invalid after
    // leaving the wall.
    isinvalid = !blockers_.empty();
    if (auto* controller = RackPlacementController::Instance.Get();
        controller && controller->rackMovement.Get() == this)
        controller->isValid = !isinvalid;
}

void RackMovement::OnTriggerEnter(Collider& other) {
    Touch(other, true);
}

void RackMovement::OnTriggerStay(Collider& other) {
    // Refills the set if SetMovable emptied it during a lasting contact; repeated reports of one
    // collider change nothing in a set.
    Touch(other, true);
}

void RackMovement::OnTriggerExit(Collider& other) {
    Touch(other, false);
}

}  // namespace shopfloor

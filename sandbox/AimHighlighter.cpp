/*
 * Casts a ray through the screen's centre each physics step and gives SetTarget the object hit, or
 * null. SetTarget moves the outline from the old target to the new and recolours the crosshair.
 */
#include "sandbox/AimHighlighter.h"

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Outline.h"
#include "platform/PhysicsWorld.h"

namespace sandbox {

using namespace platform;

void AimHighlighter::FixedUpdate() {
    auto* physics = PhysicsWorld::Current();
    auto* camera = gameObject().GetComponent<Camera>();
    if (!physics || !camera) return;
    Ray ray = camera->ScreenPointToRay(Camera::ScreenSize() * 0.5f);
    RaycastHit hit;
    SetTarget(physics->Raycast(ray, reach, mask, hit) ? hit.gameObject : nullptr);
}

void AimHighlighter::OnDisable() {
    // Clears the outline and crosshair, which no later step would do while disabled.
    SetTarget(nullptr);
}

void AimHighlighter::SetTarget(GameObject* target) {
    // Limits the work and the log line to changes of target.
    if (target_.Get() == target) return;
    if (GameObject* old = target_.Get())
        if (auto* outline = old->GetComponent<Outline>()) outline->SetEnabled(false);
    target_ = target;
    if (target)
        if (auto* outline = target->GetComponent<Outline>()) outline->SetEnabled(true);
    if (Image* c = crosshair.Get()) c->color = target ? aimColor : idleColor;
    if (target) Log::Info("Aiming at {}", target->name);
}

}  // namespace sandbox

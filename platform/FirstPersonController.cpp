/*
 * Turns the frame's axis values into movement of the player body and its camera. Update stops
 * early without an Input system or behind an open modal panel; otherwise it walks first and looks
 * second, so a step uses the facing from before this frame's turn. The transforms hold the look
 * state: Yaw and Pitch read the angles back, Update adds the mouse deltas, and SetLook writes the
 * sum.
 */
#include "platform/FirstPersonController.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UiSystem.h"

namespace platform {

namespace {
float SignedAngle(float degrees) {
    // Maps 0..360 to -180..180 so the pitch limits work across zero: 350 becomes -10, while 180
    // stays 180.
    return degrees > 180 ? degrees - 360 : degrees;
}
}  // namespace

void FirstPersonController::SetLookSensitivity(float sensitivity) {
    if (!std::isfinite(sensitivity) || sensitivity < 0) {
        Log::Error("Look sensitivity {} refused; keeping {}", sensitivity, lookSensitivity_);
        return;
    }
    lookSensitivity_ = sensitivity;
}

float FirstPersonController::Yaw() const {
    return gameObject().localRotation.EulerAngles().y;
}

float FirstPersonController::Pitch() const {
    const GameObject* cam = cameraObject.Get();
    return cam ? SignedAngle(cam->localRotation.EulerAngles().x) : 0;
}

void FirstPersonController::SetLook(float yaw, float pitch) {
    if (!std::isfinite(yaw) || !std::isfinite(pitch)) {
        Log::Error("Look direction that is not a number ignored");
        return;
    }
    // The whole local rotation is replaced, so any tilt or roll the body had is lost. Yaw is
    // applied even when there is no camera to take the pitch.
    gameObject().localRotation = Quaternion::Euler(0, yaw, 0);
    if (GameObject* cam = cameraObject.Get())
        cam->localRotation = Quaternion::Euler(mathf::Clamp(pitch, minPitch, maxPitch), 0, 0);
    else if (!warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Warning("First-person controller on '{}' has no camera object; pitch is not shown",
                     gameObject().name);
    }
}

void FirstPersonController::Update() {
    Input* input = Input::Current();
    if (!input) {
        if (!warnedNoInput_) {
            warnedNoInput_ = true;
            Log::Error("First-person controller on '{}': no Input system runs", gameObject().name);
        }
        return;
    }
    // A modal panel holds the player: the keys and the mouse feed the axes directly, so
    // hiding the on-screen stick alone would still let them walk and look.
    if (const UiSystem* ui = UiSystem::Current(); ui && ui->OpenModal()) return;
    GameObject& body = gameObject();

    const float h = input->GetAxis("Horizontal");
    const float v = input->GetAxis("Vertical");
    if (h != 0 || v != 0) {
        const Quaternion facing = Quaternion::Euler(0, Yaw(), 0);
        Vector3 move = facing * Vector3::Right() * h + facing * Vector3::Forward() * v;
        // Only longer vectors are shortened: full forward plus full right (length about 1.41)
        // walks no faster than straight ahead, while a half-pushed stick keeps its half speed.
        if (move.Magnitude() > 1) move = move.Normalized();
        const Vector3 displacement = move * (walkSpeed * engine().time.deltaTime);
        if (mover)
            mover(body, displacement);
        else
            body.SetPosition(body.Position() + displacement);
    }

    // Tested after the walking step, so the player can still walk while pan is set.
    if (pan) return;
    const float lookX = input->GetAxis("Mouse X");
    const float lookY = input->GetAxis("Mouse Y");
    if (lookX == 0 && lookY == 0) return;
    // Dragging up looks up, which is a smaller pitch.
    SetLook(Yaw() + lookX * lookSensitivity_, Pitch() - lookY * lookSensitivity_);
}

}  // namespace platform

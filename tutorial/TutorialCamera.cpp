// The tutorial's camera pans: the player turns toward the goal and the camera tilts to it, while
// the look input is ignored and (for the ordinary pan) the controls are away. The controller's
// look reads the transforms, so the view stays where the pan left it.
#include <cmath>

#include "platform/Log.h"
#include "platform/Time.h"
#include "tutorial/Tutorial.h"

namespace tutorial {

using platform::GameObject;
using platform::Log;
using platform::Quaternion;
using platform::Vector3;

namespace {

// The character's yaw toward the goal on the floor plan, and the camera's pitch to it (positive
// looks down, as the first-person controller has it).
struct LookGoal {
    Quaternion yaw;
    Quaternion pitch;
};

LookGoal GoalFor(const GameObject& character, const GameObject& camera, Vector3 goal) {
    const Vector3 flat = goal - character.Position();
    const float yaw = std::atan2(flat.x, flat.z) * platform::kRad2Deg;
    const Vector3 toGoal = goal - camera.Position();
    const float across = std::sqrt(toGoal.x * toGoal.x + toGoal.z * toGoal.z);
    const float pitch = -std::atan2(toGoal.y, across) * platform::kRad2Deg;
    return {Quaternion::Euler(0, yaw, 0), Quaternion::Euler(pitch, 0, 0)};
}

}  // namespace

void Tutorial::PanTo(GameObject* goal) {
    target = goal;
    CameraPan();
}

void Tutorial::CameraPan() {
    BeginPan(true);
}

void Tutorial::CameraPan2() {
    // The same pan, leaving a running one alone (the box's lid and the open control both ask).
    BeginPan(false);
}

void Tutorial::BeginPan(bool stopRunning) {
    if (stopRunning) {
        smoothLook_.Stop();
        afterPan_.Stop();
    }
    SetCanvases(false);
    isPaning = true;
    if (mouseLook) mouseLook->pan = true;
    if (!target || !mouseLook || !mouseLook->cameraObject) {
        Log::Warning("Tutorial: a camera pan without {}; the controls stay", target ? "a player" : "a goal");
        isPaning = false;
        if (mouseLook) mouseLook->pan = false;
        SetCanvases(true);
        return;
    }
    smoothLook_ = StartRoutine(SmoothLookAt(true));
}

void Tutorial::CameraPan1() {
    smoothLook1_.Stop();
    afterPan1_.Stop();
    isPaning = true;
    if (mouseLook) mouseLook->pan = true;
    if (!target || !mouseLook || !mouseLook->cameraObject) {
        Log::Warning("Tutorial: a camera pan without a goal");
        isPaning = false;
        if (mouseLook) mouseLook->pan = false;
        return;
    }
    smoothLook1_ = StartRoutine(SmoothLookAt(false));
}

platform::Routine Tutorial::SmoothLookAt(bool withCanvases) {
    Ref<GameObject> goal = target;
    Ref<GameObject> character = &mouseLook->gameObject();
    Ref<GameObject> camera = mouseLook->cameraObject;
    float elapsed = 0;
    while (true) {
        if (!isPaning) co_return;
        if (!goal || !character || !camera) {
            // A goal gone mid-pan (a box trashed, a scene object switched off) must not leave the
            // player without the controls the pan took away.
            StopCameraPanning();
            co_return;
        }
        const LookGoal look = GoalFor(*character, *camera, goal->Position());
        const bool settled = platform::Angle(character->localRotation, look.yaw) < kPanDoneDegrees &&
                             platform::Angle(camera->localRotation, look.pitch) < kPanDoneDegrees;
        if (settled || elapsed >= kPanTimeout) {
            character->localRotation = look.yaw;
            camera->localRotation = look.pitch;
            break;
        }
        const float step = platform::Time::DeltaTime() * kPanSpeed;
        character->localRotation = platform::Slerp(character->localRotation, look.yaw, step);
        camera->localRotation = platform::Slerp(camera->localRotation, look.pitch, step);
        co_await platform::NextFrame();
        elapsed += platform::Time::DeltaTime();
    }
    if (withCanvases)
        afterPan_ = StartRoutine(AfterCameraPan(true));
    else
        afterPan1_ = StartRoutine(AfterCameraPan(false));
}

platform::Routine Tutorial::AfterCameraPan(bool withCanvases) {
    if (withCanvases) {
        ShowObjective(3, false);
        ShowObjective(4, false);
    }
    co_await platform::WaitSeconds(kPanSettleSeconds);
    isPaning = false;
    if (mouseLook) mouseLook->pan = false;
    if (withCanvases) SetCanvases(true);
}

void Tutorial::StopCameraPanning() {
    for (auto* handle : {&smoothLook_, &afterPan_, &smoothLook1_, &afterPan1_}) handle->Stop();
    isPaning = false;
    if (mouseLook) mouseLook->pan = false;
    SetCanvases(true);
}

void Tutorial::ForceStopCameraPanning() {
    Log::Info("Tutorial: camera pan stopped on request");
    StopCameraPanning();
}

}  // namespace tutorial

// The tutorial's own first steps: the intro after the language choice, looking around and
// moving, which end with the first box coming out.
#include <cmath>

#include "core/StoredValue.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/RackPlacementController.h"
#include "tutorial/Tutorial.h"

namespace tutorial {

using platform::GameObject;
using platform::Log;
using platform::UiFactory;

namespace {

// The stored "localid" is the index into this table, so the order here has to follow the language
// numbers: 1, which is also the default, picks the English event.
constexpr const char* kLanguageEvents[] = {
    "langauge_arabic_selected_tutorial",  "language_english_slected_tutorial",
    "language_french_selected_tutorial",  "language_russian_selected_tutorial",
    "language_spanish_selected_tutorial",
};

// Anything but an exact zero on either axis counts as movement. With no current input it answers
// false, so a routine waiting on it goes on waiting.
bool AxesMoved(const char* x, const char* y) {
    const platform::Input* input = platform::Input::Current();
    return input && (input->GetAxis(x) != 0 || input->GetAxis(y) != 0);
}

}  // namespace

// Starts the tutorial's state rather than asking about it. A language number outside the table
// logs no event and the rest still runs. StopCameraPanning ends by calling SetCanvases(true), so
// hiding those canvases has to come after this call to last.
void Tutorial::IsTutorial() {
    const int language = core::StoredValue::Int("localid", 1);
    if (language >= 0 && language < static_cast<int>(std::size(kLanguageEvents)))
        LogEvent(kLanguageEvents[language]);
    isTutorial = true;
    if (myCamera) myCamera->SetFieldOfView(startFOV);
    StopCameraPanning();
}

// Clears the screen for the intro and leaves only panel 1 and objective 1 asked for. What is
// hidden here comes back piece by piece: the look area in Turorial1Hide, the stick in
// Turorial2Hide, the shop, jump and clean-up buttons in Complete.
void Tutorial::HideHud() {
    SetStep(TutorialStep::Intro);
    UiFactory::Show(joyStick, false);
    UiFactory::Show(lookAround, false);
    UiFactory::Show(jumpbtn, false);
    if (shopfloor::LevelManager* lm = Controller()) {
        for (const auto& canvas : {lm->cf2Canvas, lm->hudCanvas})
            if (canvas) canvas->SetEnabled(false);
        // The shop's close button is away until the end, so the shop opens from the laptop's
        // step only, where buying closes it; a shop opened from the display would trap the player.
        UiFactory::Show(lm->shopBtn, false);
    }
    StartRoutine(AnimateCameraFOV(startFOV, targetFOV, duration));
    UiFactory::Show(objectiveBox, false);
    UiFactory::Show(hud2, false);
    UiFactory::Show(blackOutline, true);
    UiFactory::Show(closeBtnOnShop, false);
    UiFactory::Show(TrashEmptyBox, false);
    ShowPanel(1, true);
    ShowObjective(1, true);
}

// Slides the camera in a straight line from cameraStartPos to cameraTargetPos; the field of view
// is set once, at the end. With seconds at 2 and 0.5 elapsed, t is 0.25 and the camera is a
// quarter of the way along.
platform::Routine Tutorial::AnimateCameraFOV(float /*start*/, float goal, float seconds) {
    Ref<platform::Camera> camera = myCamera;
    if (!camera) co_return;
    camera->gameObject().localPosition = cameraStartPos;
    float elapsed = 0;
    while (elapsed < seconds) {
        // The camera may go away while the routine waits for a frame, so it is checked again after
        // each wait before being touched.
        if (!camera) co_return;
        const float t = seconds > 0 ? elapsed / seconds : 1;
        camera->gameObject().localPosition = cameraStartPos + (cameraTargetPos - cameraStartPos) * t;
        co_await platform::NextFrame();
        elapsed += platform::Time::DeltaTime();
    }
    if (!camera) co_return;
    // The last t used in the loop is below 1, so the exact end position is set here.
    camera->gameObject().localPosition = cameraTargetPos;
    camera->SetFieldOfView(goal);
    UiFactory::Show(objectiveBox, true);
    UiFactory::Show(hud2, true);
    UiFactory::Show(blackOutline, false);
}

// Only the first call during the intro counts: the step changes at once, so a repeated tap returns
// at the check and cannot start the routines twice.
void Tutorial::Turorial1Hide() {
    if (step_ != TutorialStep::Intro) return;
    SetStep(TutorialStep::LookAround);
    if (shopfloor::LevelManager* lm = Controller()) {
        if (lm->cf2Canvas) lm->cf2Canvas->SetEnabled(true);
        lm->isTutorail = true;
    }
    if (auto* racks = shopfloor::RackPlacementController::Instance.Get()) racks->isTutorial = true;
    ShowPanel(1, false);
    ShowPanel(2, true);
    UiFactory::Show(lookAround, true);
    ObjectiveDone(1);
    touchCheck_.Stop();
    touchCheck_ = StartRoutine(CheckForTouch());
    StartRoutine(HideObjective1());
}

// Runs beside CheckForTouch. Objective 2 appears after 0.5 s, while CheckForTouch needs at least 2
// + 0.5 = 2.5 s before Turorial2Hide puts it away, so it is not shown again after being dismissed.
// Shortening those waits could break that order.
platform::Routine Tutorial::HideObjective1() {
    ShowObjective(1, false);
    co_await platform::WaitSeconds(0.5);
    ShowObjective(2, true);
    co_await platform::WaitSeconds(1.5);
    ShowObjective(1, false);
}

platform::Routine Tutorial::CheckForTouch() {
    co_await platform::WaitUntil([] { return AxesMoved("Mouse X", "Mouse Y"); });
    // The furniture button stays off from the first look until Complete turns it back on.
    if (furniturbtn) furniturbtn->interactable = false;
    LogEvent("tap_lookaround_tutorial");
    co_await platform::WaitSeconds(2);
    ShowPanel(1, false);
    ShowPanel(2, false);
    ObjectiveDone(2);
    co_await platform::WaitSeconds(0.5);
    // Awaited rather than started on its own, so the next step begins only after the done state
    // has had its half second.
    co_await Turorial2Hide();
}

// The look step is done: the stick comes with its hint, and the movement check starts.
platform::Routine Tutorial::Turorial2Hide() {
    SetStep(TutorialStep::Move);
    ShowPanel(3, true);
    UiFactory::Show(handonJoystick, true);
    if (auto* anim = objectives[2].anim.Get(); anim && anim->HasController()) anim->Play(kObjectiveDoneState);
    ShowObjective(3, true);
    ShowObjective(1, false);
    ShowObjective(2, false);
    UiFactory::Show(joyStick, true);
    moveCheck_.Stop();
    moveCheck_ = StartRoutine(CheckForMovement());
    co_return;
}

// The smallest push of the stick is enough, but the player then has 2 s to walk about before the
// objective is marked done, and another 0.5 s before the first box comes out.
platform::Routine Tutorial::CheckForMovement() {
    co_await platform::WaitUntil([] { return AxesMoved("Horizontal", "Vertical"); });
    co_await platform::WaitSeconds(2);
    LogEvent("tap_movearound_tutorial");
    ObjectiveDone(3);
    UiFactory::Show(handonJoystick, false);
    for (int n = 1; n <= 3; ++n) ShowPanel(n, false);
    co_await platform::WaitSeconds(0.5);
    co_await Turorial3Hide();
}

// The first box comes out where the player can see it, open, with the path leading to it.
platform::Routine Tutorial::Turorial3Hide() {
    if (!target) {
        // The delivery part puts the first box out hidden; a scene without it guides the player
        // to a box already lying in the store rather than leaving the tutorial without one.
        target = FirstBoxFallback();
        if (!target) Log::Warning("Tutorial: no box in the store for the first box step");
    }
    // Later pans point target at other things, as PanTo does with the rack, so the box is
    // remembered separately.
    tutorialBox_ = target;
    if (GameObject* box = target.Get()) {
        box->SetActive(true);
        // Taken before the body is released below, so it records where the box starts and not
        // where it comes to rest.
        tutorialBoxStart_ = box->Position();
        PathTo(box);
        if (auto* body = box->GetComponent<platform::Rigidbody>()) {
            // A kinematic body ignores gravity and a sleeping one is not simulated, so all three
            // settings are needed for the box to drop.
            body->isKinematic = false;
            body->useGravity = true;
            body->WakeUp();
        }
        if (auto* crate = box->GetComponent<shopfloor::InteractableObject>()) {
            UiFactory::Show(crate->arrow, true);
            crate->Open();
        }
    }
    co_await platform::WaitSeconds(1);
    if (auto* anim = objectives[3].anim.Get(); anim && anim->HasController()) anim->Play(kObjectiveDoneState);
    if (shopfloor::LevelManager* lm = Controller()) lm->isTutorialCrate = true;
    LogEvent("first_crate_appeared_tutorial");
    isTutorial = true;
    SetStep(TutorialStep::FirstBox);
    // The pan looks at target, which must be set by now. If no box was found, BeginPan logs a
    // warning and gives the controls back, and the step is FirstBox all the same.
    CameraPan();
    LogEvent("first_crate_camerapan_tutorial");
}

// Picks the crate closest to the player in a straight line, passing over furniture and crates
// being trashed: of distances 4, 2.5 and 3 it returns the one at 2.5. Without a player each
// distance is 0, and as 0 < 0 is false the first suitable crate is kept. Returns null when none
// qualifies.
GameObject* Tutorial::FirstBoxFallback() const {
    GameObject* nearest = nullptr;
    float best = 0;
    const GameObject* player = mouseLook ? &mouseLook->gameObject() : nullptr;
    for (auto* crate : engine().FindObjectsOfType<shopfloor::InteractableObject>()) {
        if (crate->isFurniture || crate->Trashing()) continue;
        GameObject& box = crate->gameObject();
        const float d = player ? (box.Position() - player->Position()).Magnitude() : 0;
        if (!nearest || d < best) {
            nearest = &box;
            best = d;
        }
    }
    return nearest;
}

}  // namespace tutorial

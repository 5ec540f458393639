#include "shopfloor/LevelManager.h"

#include "customers/CheckoutCounter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UiFactory.h"
#include "platform/UiSystem.h"
#include "shopfloor/FurniturePlacement.h"
#include "shopfloor/ShelfDetails.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;
using platform::Outline;
using platform::Quaternion;
using platform::UiFactory;
using platform::Vector3;

platform::Ref<LevelManager> LevelManager::Instance;

// --- lifecycle ---

void LevelManager::Awake() {
    Instance = this;
    if (crosshair) crosshair->color = kTarget;
    if (crosshairTransform) crosshairTransform->localScale = Vector3::One();
}

void LevelManager::Start() {
    FindShelves();
    LinkHands();
    StartLevel();
}

void LevelManager::OnDisable() {
    // Switching off stops the warning's routine; its panel must not stay up and block the next.
    if (!isActive) return;
    UiFactory::Show(warningMsgPanel1, false);
    UiFactory::Show(warningMsgPanel2, false);
    isActive = false;
}

void LevelManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void LevelManager::StartLevel() {
    UiFactory::Show(throwBtn, false);
    UiFactory::Show(openbtn, false);
    UiFactory::Show(closebtn, false);
    Init();
    // Other start-up code (the loading panel, the tutorial) may switch the controls off during
    // the first second; the player must not be left without them.
    StartRoutine(EnableControlsLater());
}

void LevelManager::Init() {
    EnableControls();
}

platform::Routine LevelManager::EnableControlsLater() {
    co_await platform::WaitSeconds(1);
    // A player who went to the counter or the cart within that second keeps the view's controls.
    if (inCheckout || atCottonCandy) {
        if (hudCanvas) {
            hudCanvas->SetEnabled(true);
            hudCanvas->raycasterEnabled = true;
        }
        co_return;
    }
    EnableControls();
}

void LevelManager::EnableControls() {
    for (const auto& canvas : {cf2Canvas, hudCanvas}) {
        if (!canvas) continue;
        canvas->SetEnabled(true);
        canvas->raycasterEnabled = true;
    }
    if (firstPersonController) {
        firstPersonController->SetEnabled(true);
        firstPersonController->gameObject().SetActive(true);
    }
}

void LevelManager::FindShelves() {
    shelves_.clear();
    for (ShelfDetails* shelf : engine().FindObjectsOfType<ShelfDetails>(true)) shelves_.emplace_back(shelf);
}

// --- what the controller asks of other parts ---

bool LevelManager::FurniturePicked() const {
    const FurniturePlacement* placement = FurniturePlacement::Find();
    return placement && placement->Picked();
}

void LevelManager::FurnitureCameraOff() {
    if (FurniturePlacement* placement = FurniturePlacement::Find()) placement->FurnitureCameraOff();
}

bool LevelManager::PanelHoldsPlayer() {
    const platform::UiSystem* ui = platform::UiSystem::Current();
    return ui && ui->OpenModal();
}

void LevelManager::ShowHint(TutorialHint hint, bool on) {
    if (tutorial::TutorialProgress* guide = tutorial::TutorialProgress::Find()) guide->ShowHint(hint, on);
}

int LevelManager::TutorialCheckouts() const {
    const customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find();
    return checkout ? checkout->TutorialCheckouts() : 0;
}

// --- helpers ---

void LevelManager::SetOutline(const Ref<Outline>& outline, bool on) {
    if (Outline* o = outline.Get()) o->SetEnabled(on);
}

}  // namespace shopfloor

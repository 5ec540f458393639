/*
 * Passes a press of the button to the aimed box's own Interact, which decides whether the hands
 * take it, then has the controller reset its interactions.
 */
#include "shopfloor/Interact.h"

#include "presentation/SoundManager.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"

namespace shopfloor {

using platform::GameObject;

void Interact::Start() {
    gameObject().SetActive(false);
}

GameObject* Interact::AimedBox() {
    LevelManager* controller = LevelManager::Instance.Get();
    if (!controller) return nullptr;
    // The controller's interactableObject wins; SelectedObject counts only while rayTrigWithBox
    // holds.
    if (GameObject* aimed = controller->interactableObject.Get()) return aimed;
    return controller->rayTrigWithBox ? controller->SelectedObject.Get() : nullptr;
}

bool Interact::InteractWithObject() {
    if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->grab);
    bool taken = false;
    if (GameObject* aimed = AimedBox())
        if (auto* box = aimed->GetComponent<InteractableObject>()) taken = box->Interact();
    // Runs after refused presses too, and only after AimedBox has read the controller's fields.
    if (auto* controller = LevelManager::Instance.Get()) controller->ResetInteractions();
    return taken;
}

}  // namespace shopfloor

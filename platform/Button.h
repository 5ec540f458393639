#pragma once
#include <string>
// A button. A tap that begins and ends on it calls its onClick listeners, provided it is
// interactable and its object is active; scripts and the headless runner press it the same way
// through UiSystem::Press. The target graphic is tinted by the button's state so the renderer
// needs no button logic.
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiEvent.h"

namespace platform {

class Button : public Component {
public:
    bool interactable = true;
    UiEvent<> onClick;
    // A key that presses it where there is a keyboard (Input's key names, "e"); empty: none.
    // Only while the button is drawn and a press of it would act, and never while typing.
    std::string shortcut;

    // The image tinted by the state; when unset, the image on the button's own object.
    Ref<Image> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Calls the listeners when interactable; returns whether it did.
    bool Press();

    Image* TargetGraphic() const;
    // The colour the target graphic's own colour is multiplied by.
    Color CurrentTint() const;

    // Set by the pointer routing while a finger holds the button down.
    bool IsHeld() const { return held_; }
    void SetHeld(bool held) { held_ = held; }

    void OnDisable() override { held_ = false; }

private:
    bool held_ = false;
};

}  // namespace platform

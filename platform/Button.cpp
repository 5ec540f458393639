/*
 * Press calls the onClick listeners only while the button is interactable and live, and the tint
 * follows its state, with disabled winning over held.
 */
#include "platform/Button.h"

#include "platform/GameObject.h"

namespace platform {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

Image* Button::TargetGraphic() const {
    if (Image* explicitTarget = targetGraphic.Get()) return explicitTarget;
    return gameObject().GetComponent<Image>();
}

Color Button::CurrentTint() const {
    if (!interactable) return disabledColor;
    if (held_) return pressedColor;
    return normalColor;
}

}  // namespace platform

/*
 * Flips a switch and keeps its group exclusive; Click and the setters all change state through
 * Set.
 */
#include "platform/Toggle.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"

namespace platform {

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    // The tap is still reported as taken, though nothing changes.
    if (isOn_ && !group.empty() && !allowSwitchOff) return true;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateGraphic();
    // Only switching on reaches the others, so the nested Set(false) calls do not recurse further.
    // Their listeners run before this toggle's own. Without a canvas the search covers only this
    // object's subtree.
    if (on && !group.empty()) {
        const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
        const GameObject* scope = canvas ? &canvas->gameObject() : &gameObject();
        for (Toggle* other : scope->GetComponentsInChildren<Toggle>(true))
            if (other != this && other->group == group && other->isOn_) other->Set(false, notify);
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Image* mark = graphic.Get()) mark->SetEnabled(isOn_);
}

}  // namespace platform

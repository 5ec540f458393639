#pragma once
// An on/off switch. A tap flips it; toggles sharing a non-empty group name on the same canvas
// are exclusive: turning one on turns the others off, and unless allowSwitchOff is set a tap
// on the one that is on leaves it on (a radio choice always has an answer).
#include <string>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/UiEvent.h"

namespace platform {

class Toggle : public Component {
public:
    bool interactable = true;
    std::string group;
    bool allowSwitchOff = false;
    // The check mark: enabled while the toggle is on.
    Ref<Image> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Listeners hear only real changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // What a tap does; returns whether the toggle took it.
    bool Click();

    void Start() override { UpdateGraphic(); }

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
};

}  // namespace platform

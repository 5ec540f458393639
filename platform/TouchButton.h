#pragma once
// An on-screen button read by polling rather than by callbacks: held while a finger that
// began on it stays down, pressed / released for exactly the frame that happened.
#include <cstdint>

#include "platform/Component.h"

namespace platform {

class TouchButton : public Component {
public:
    bool interactable = true;

    bool IsHeld() const;
    bool PressedThisFrame() const;
    bool ReleasedThisFrame() const;
    int FingerId() const { return held_ ? fingerId_ : -1; }

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // A scripted tap: held and pressed during the next frame, released in the one after.
    bool Tap();

    // Pointer routing. Down is refused while another finger holds the button.
    bool OnPointerDown(int fingerId);
    void Release();

    void OnDisable() override;

private:
    uint64_t Frame() const;
    uint64_t pressedFrame_ = 0;
    uint64_t releasedFrame_ = 0;
    uint64_t tapFrame_ = 0;
    int fingerId_ = -1;
    bool held_ = false;
};

}  // namespace platform

/*
 * Answers polls by comparing stored frame numbers with the current frame, so the press and release
 * marks expire without being reset.
 */
#include "platform/TouchButton.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

// Frame numbers start at 1 with the first frame, so 0 means "never".
uint64_t TouchButton::Frame() const {
    return engine().time.frameCount;
}

bool TouchButton::IsHeld() const {
    // A tap made in frame 10 stores 11: the button reads as held and pressed in frame 11 and as
    // released in frame 12.
    return held_ || (tapFrame_ != 0 && Frame() == tapFrame_);
}

bool TouchButton::PressedThisFrame() const {
    const uint64_t f = Frame();
    return (pressedFrame_ != 0 && f == pressedFrame_) || (tapFrame_ != 0 && f == tapFrame_);
}

bool TouchButton::ReleasedThisFrame() const {
    const uint64_t f = Frame();
    return (releasedFrame_ != 0 && f == releasedFrame_) || (tapFrame_ != 0 && f == tapFrame_ + 1);
}

bool TouchButton::Tap() {
    if (!IsInteractable()) return false;
    tapFrame_ = Frame() + 1;
    return true;
}

bool TouchButton::OnPointerDown(int fingerId) {
    if (held_ || !IsInteractable()) return false;
    held_ = true;
    fingerId_ = fingerId;
    pressedFrame_ = Frame();
    return true;
}

void TouchButton::Release() {
    if (!held_) return;
    held_ = false;
    fingerId_ = -1;
    releasedFrame_ = Frame();
}

void TouchButton::OnDisable() {
    // Releasing first lets a held button still report its release for this frame; clearing
    // tapFrame_ then drops a tap that is pending or not yet reported as released.
    Release();
    tapFrame_ = 0;
}

}  // namespace platform

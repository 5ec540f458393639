/*
 * Follows one finger from OnPointerDown to Release. Each drag is stamped with the engine's frame
 * count, so Delta falls back to zero on the next frame without a reset.
 */
#include "platform/LookArea.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

Vector2 LookArea::Delta() const {
    if (!held_ || deltaFrame_ != engine().time.frameCount) return {};
    return delta_;
}

bool LookArea::OnPointerDown(int fingerId) {
    if (held_ || !IsInteractable()) return false;
    held_ = true;
    fingerId_ = fingerId;
    delta_ = {};
    return true;
}

void LookArea::OnDrag(Vector2 screenDelta, float scaleFactor) {
    if (!held_) return;
    // Scales near zero count as 1.
    const float s = scaleFactor > 1e-6f ? scaleFactor : 1;
    Vector2 d = screenDelta / s * sensitivity;
    // Stops NaN or infinity reaching the look axes.
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) d = {};
    delta_ = d;
    deltaFrame_ = engine().time.frameCount;
}

void LookArea::Release() {
    held_ = false;
    fingerId_ = -1;
    delta_ = {};
}

}  // namespace platform

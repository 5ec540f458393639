/*
 * Turns a finger's screen position into a stick value and moves the knob to match. OnPointerDown
 * fixes the origin and hands over to OnDrag, which recomputes value_ from that origin on each move
 * until Release clears it. Screen points are in pixels, while the knob's position is in the
 * stick's own units.
 */
#include "platform/Joystick.h"

#include <cmath>

#include "platform/GameObject.h"

namespace platform {

float Joystick::RadiusPixels(const UiFrame& frame) const {
    if (radius > 0) return radius * std::fabs(frame.unitScale.x);
    return std::min(frame.rect.Width(), frame.rect.Height()) * 0.5f;
}

bool Joystick::OnPointerDown(int fingerId, Vector2 screenPoint, const UiFrame& frame) {
    if (heldByFinger_ || !IsInteractable()) return false;
    // Must be set before OnDrag below, which ignores calls while the stick is not held.
    heldByFinger_ = true;
    fingerId_ = fingerId;
    origin_ = followTouch ? screenPoint : frame.rect.Center();
    OnDrag(screenPoint, frame);
    return true;
}

void Joystick::OnDrag(Vector2 screenPoint, const UiFrame& frame) {
    if (!heldByFinger_) return;
    const float r = RadiusPixels(frame);
    Vector2 v = r > 0 ? (screenPoint - origin_) / r : Vector2{};
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) v = {};
    // Beyond the radius only the direction counts: (3, 4) has length 5 and becomes (0.6, 0.8).
    if (v.Magnitude() > 1) v = v.Normalized();
    if (v.Magnitude() < deadZone) v = {};
    value_ = v;
    if (GameObject* k = knob.Get()) {
        // Knob offset in the stick's units: the output times the radius, plus where the stick
        // was centred when it follows the touch.
        const float sx = std::fabs(frame.unitScale.x) > 1e-9f ? frame.unitScale.x : 1;
        const float sy = std::fabs(frame.unitScale.y) > 1e-9f ? frame.unitScale.y : 1;
        const Vector2 originOffset{(origin_.x - frame.rect.Center().x) / sx,
                                   (origin_.y - frame.rect.Center().y) / sy};
        const float radiusUnits = r / std::fabs(sx);
        k->localPosition.x = originOffset.x + value_.x * radiusUnits;
        k->localPosition.y = originOffset.y + value_.y * radiusUnits;
    }
}

void Joystick::Release() {
    heldByFinger_ = false;
    fingerId_ = -1;
    value_ = {};
    if (GameObject* k = knob.Get()) {
        k->localPosition.x = 0;
        k->localPosition.y = 0;
    }
}

}  // namespace platform

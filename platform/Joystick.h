#pragma once
// The on-screen movement stick. A touch that begins on it holds it; the knob follows the
// finger within the radius and the output is the knob's offset over the radius, so it never
// leaves the unit circle. Releasing the finger (or the stick switching off or its canvas
// hiding) puts the knob and the output back to zero. While held, the output feeds the input
// axes named below, so game code reads it like keyboard movement.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiRect.h"

namespace platform {

class GameObject;

class Joystick : public Component {
public:
    bool interactable = true;
    // The knob image, a direct child moved with the finger.
    Ref<GameObject> knob;
    // In the stick's own units; 0 means half the smaller side of its rectangle.
    float radius = 0;
    // Outputs shorter than this read as zero, so a resting thumb does not creep.
    float deadZone = 0;
    // Centre the stick where the finger lands instead of at the element's centre.
    bool followTouch = false;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    Vector2 Value() const { return value_; }
    bool IsHeld() const { return heldByFinger_; }
    int FingerId() const { return heldByFinger_ ? fingerId_ : -1; }

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Pointer routing. Down is refused while another finger holds the stick.
    bool OnPointerDown(int fingerId, Vector2 screenPoint, const UiFrame& frame);
    void OnDrag(Vector2 screenPoint, const UiFrame& frame);
    void Release();

    void OnDisable() override { Release(); }

private:
    float RadiusPixels(const UiFrame& frame) const;
    Vector2 origin_;
    Vector2 value_;
    int fingerId_ = -1;
    bool heldByFinger_ = false;
};

}  // namespace platform

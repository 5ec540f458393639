#pragma once
// The drag-to-look zone. A touch that begins on it (and on nothing drawn above it) holds it;
// every frame the finger's movement, in canvas units times the sensitivity, is the look delta,
// which also feeds the look axes so game code reads it like mouse movement.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class LookArea : public Component {
public:
    bool interactable = true;
    // Axis units per canvas unit dragged.
    float sensitivity = 0.1f;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";

    // The look delta of the current frame; zero when no finger holds the area or it did not move.
    Vector2 Delta() const;
    bool IsHeld() const { return held_; }
    int FingerId() const { return held_ ? fingerId_ : -1; }

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Pointer routing. Down is refused while another finger holds the area.
    bool OnPointerDown(int fingerId);
    // The finger moved by screenDelta pixels this frame on a canvas of the given scale factor.
    void OnDrag(Vector2 screenDelta, float scaleFactor);
    void Release();

    void OnDisable() override { Release(); }

private:
    Vector2 delta_;
    uint64_t deltaFrame_ = 0;
    int fingerId_ = -1;
    bool held_ = false;
};

}  // namespace platform

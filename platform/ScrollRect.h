#pragma once
// A scroll view: a viewport (by default its own object) showing part of a larger content
// object, its direct child. Dragging moves the content with the finger within its bounds (no
// overshoot, no inertia, so a headless run scrolls exactly where it is told). The normalized
// position is 0..1 on each axis: horizontally 0 shows the left edge, vertically 1 shows the top.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiEvent.h"

namespace platform {

class GameObject;

class ScrollRect : public Component {
public:
    Ref<GameObject> content;
    Ref<GameObject> viewport;  // unset: this object
    bool horizontal = false;
    bool vertical = true;
    UiEvent<Vector2> onValueChanged;

    Vector2 NormalizedPosition() const { return normalized_; }
    // Clamped to 0..1; NaN is refused. Listeners hear only real changes.
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalized_.y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalized_.x, y}); }

    // Pointer routing: a drag of the given screen pixels.
    void OnDrag(Vector2 screenDelta);
    // Places the content for the current position (also done every frame, so content that
    // grows or shrinks stays in bounds).
    void ApplyContentPosition();

    void Start() override { ApplyContentPosition(); }
    void LateUpdate() override { ApplyContentPosition(); }

private:
    struct Geometry {
        Vector2 viewportSize, contentSize, range, unitScale;
    };
    bool Measure(Geometry& g) const;
    GameObject* Viewport() const;
    Vector2 normalized_{0, 1};
    mutable bool warnedLayout_ = false;
};

}  // namespace platform

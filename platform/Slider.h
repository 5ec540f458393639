#pragma once
// A value between a lower and an upper end, set by dragging along the element. The value is
// always clamped to the ends (and rounded when wholeNumbers is set); listeners hear only real
// changes, so setting the value it already has is silent.
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/UiEvent.h"
#include "platform/UiRect.h"

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
public:
    bool interactable = true;
    // Applies from the next value set on.
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Optional visuals kept in step with the value: an image whose fill amount is the
    // normalized value, and a handle (a direct child) moved along the slider's own size.
    Ref<Image> fillImage;
    Ref<GameObject> handle;
    UiEvent<float> onValueChanged;

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    float Value() const { return value_; }
    // 0 at the lower end, 1 at the upper end.
    float NormalizedValue() const;

    // Moving an end re-clamps the value, which notifies when it changes. NaN is refused.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    void SetNormalizedValue(float t);

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Pointer routing: the value follows the finger across the element's rectangle.
    void OnPointerDown(Vector2 screenPoint, const ScreenRect& rect) { OnDrag(screenPoint, rect); }
    void OnDrag(Vector2 screenPoint, const ScreenRect& rect);

    void Start() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
};

}  // namespace platform

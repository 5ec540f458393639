/*
 * Keeps a value between two ends and mirrors it in a fill image and a handle. A drag becomes a
 * normalized 0..1 position, then a value through SetNormalizedValue, and ends in Set, which
 * clamps, stores, refreshes the visuals and only then notifies. Moving an end passes the current
 * value through Set again.
 */
#include "platform/Slider.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

// Also works with the ends reversed: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25. Ends
// that coincide give 0 rather than a division by zero.
float Slider::NormalizedValue() const {
    float range = maxValue_ - minValue_;
    if (std::fabs(range) < 1e-9f) return 0;
    return mathf::Clamp01((value_ - minValue_) / range);
}

float Slider::Clamp(float v) const {
    // The lower end may be set above the upper one, so the bounds are sorted before clamping.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Error("Slider '{}': value NaN ignored", gameObject().name);
        return;
    }
    float clamped = Clamp(v);
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) {
        Log::Error("Slider '{}': lower end NaN ignored", gameObject().name);
        return;
    }
    minValue_ = wholeNumbers ? std::round(v) : v;
    Set(value_, true);
    // Set returns early when the value is unchanged, yet its normalized place has moved: value 5
    // in 0..10 fills 0.5, and with the lower end at -10 it fills 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) {
        Log::Error("Slider '{}': upper end NaN ignored", gameObject().name);
        return;
    }
    maxValue_ = wholeNumbers ? std::round(v) : v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) {
        Log::Error("Slider '{}': normalized value NaN ignored", gameObject().name);
        return;
    }
    SetValue(mathf::Lerp(minValue_, maxValue_, mathf::Clamp01(t)));
}

void Slider::OnDrag(Vector2 screenPoint, const ScreenRect& rect) {
    if (!IsInteractable()) return;
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? rect.Width() : rect.Height();
    // Written as a negation so that a NaN length is rejected along with zero and negative ones.
    if (!(length > 0)) return;
    float t = horizontal ? (screenPoint.x - rect.min.x) / length : (screenPoint.y - rect.min.y) / length;
    // The reversed directions measure from the far edge: a point a quarter of the way from the
    // left gives 0.75 for RightToLeft. Points outside the rectangle are clamped in
    // SetNormalizedValue.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (Image* fill = fillImage.Get()) fill->SetFillAmount(t);
    if (GameObject* h = handle.Get()) {
        const UiRect* r = gameObject().GetComponent<UiRect>();
        if (!r) return;
        const bool horizontal =
            direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
        const bool reversed =
            direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
        // Offset from the middle of the slider: at size 200 and t 0.75 the handle sits at +50, or
        // at -50 when reversed. The other axis is left alone.
        const float along = (reversed ? 0.5f - t : t - 0.5f) * (horizontal ? r->size.x : r->size.y);
        if (horizontal)
            h->localPosition.x = along;
        else
            h->localPosition.y = along;
    }
}

}  // namespace platform

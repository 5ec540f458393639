/*
 * Turns a normalized 0..1 position into the local position of the content object. Measure reads
 * the laid-out frames and yields sizes and scroll range in viewport units; OnDrag uses them to
 * convert pixels into a change of position, and ApplyContentPosition to place the content. Both
 * drags and direct sets go through SetNormalizedPosition, which clamps, places the content and
 * then notifies.
 */
#include "platform/ScrollRect.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"

namespace platform {

GameObject* ScrollRect::Viewport() const {
    GameObject* v = viewport.Get();
    return v ? v : &gameObject();
}

// Fills g only when it returns true. The content's screen size is divided by the viewport's unit
// scale: 800 pixels at scale 2 are 400 units, and in a viewport 300 wide that leaves a range of
// 100. Content smaller than the viewport has range 0.
bool ScrollRect::Measure(Geometry& g) const {
    GameObject* c = content.Get();
    UiSystem* ui = UiSystem::Current();
    if (!c || !ui) return false;
    GameObject* v = Viewport();
    if (c->Parent() != v) {
        if (!warnedLayout_) {
            Log::Error(
                "Scroll view '{}': content '{}' is not a direct child of its viewport; it does not scroll",
                gameObject().name, c->name);
            warnedLayout_ = true;
        }
        return false;
    }
    auto vf = ui->FrameOf(*v);
    auto cf = ui->FrameOf(*c);
    if (!vf || !cf) return false;
    g.unitScale = vf->unitScale;
    g.viewportSize = vf->LocalSize();
    // Takes the magnitude, so a mirrored scale still gives a positive size, and a scale near zero
    // gives size 0 instead of infinity.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? std::fabs(a / b) : 0.0f; };
    g.contentSize = {div(cf->rect.Width(), g.unitScale.x), div(cf->rect.Height(), g.unitScale.y)};
    g.range = {std::max(0.0f, g.contentSize.x - g.viewportSize.x),
               std::max(0.0f, g.contentSize.y - g.viewportSize.y)};
    return true;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (std::isnan(position.x) || std::isnan(position.y)) {
        Log::Error("Scroll view '{}': position NaN ignored", gameObject().name);
        return;
    }
    Vector2 clamped{mathf::Clamp01(position.x), mathf::Clamp01(position.y)};
    if (clamped == normalized_) return;
    normalized_ = clamped;
    ApplyContentPosition();
    onValueChanged.Invoke(normalized_);
}

void ScrollRect::OnDrag(Vector2 screenDelta) {
    if (!IsActiveAndEnabled()) return;
    Geometry g;
    if (!Measure(g)) return;
    // Pixels become viewport units, then a share of the range: 50 pixels at scale 2 over a range
    // of 100 change the position by 0.25. An axis that is off or has no range keeps its position,
    // which also avoids dividing by zero.
    Vector2 next = normalized_;
    // The content follows the finger: dragging up shows what lies further down.
    if (horizontal && g.range.x > 0 && std::fabs(g.unitScale.x) > 1e-9f)
        next.x -= screenDelta.x / g.unitScale.x / g.range.x;
    if (vertical && g.range.y > 0 && std::fabs(g.unitScale.y) > 1e-9f)
        next.y -= screenDelta.y / g.unitScale.y / g.range.y;
    SetNormalizedPosition(next);
}

void ScrollRect::ApplyContentPosition() {
    Geometry g;
    GameObject* c = content.Get();
    if (!c || !Measure(g)) return;
    // With viewport height 300 and content height 500 the range is 200. Position 1 puts the centre
    // at 150 - 250 = -100, so the content's top edge meets the viewport's at 150; position 0 puts
    // it at +100, so the bottom edges meet at -150.
    const UiRect* r = c->GetComponent<UiRect>();
    const Vector2 anchor = r ? r->anchor : Vector2{0.5f, 0.5f};
    const Vector2 pivot = r ? r->pivot : Vector2{0.5f, 0.5f};
    // Content centre relative to the viewport centre, in viewport units.
    const Vector2 centre{-g.viewportSize.x / 2 + g.contentSize.x / 2 - normalized_.x * g.range.x,
                         g.viewportSize.y / 2 - g.contentSize.y / 2 + (1 - normalized_.y) * g.range.y};
    // The centre is shifted to the pivot, then measured from the anchor point instead of the
    // viewport centre, because that is what localPosition is set to.
    const Vector2 pivotPoint{centre.x + (pivot.x - 0.5f) * g.contentSize.x,
                             centre.y + (pivot.y - 0.5f) * g.contentSize.y};
    const Vector2 anchorOffset{(anchor.x - 0.5f) * g.viewportSize.x, (anchor.y - 0.5f) * g.viewportSize.y};
    if (horizontal) c->localPosition.x = pivotPoint.x - anchorOffset.x;
    if (vertical) c->localPosition.y = pivotPoint.y - anchorOffset.y;
}

}  // namespace platform

/*
 * Lays out elements top down: CanvasFrame makes the first frame from the screen, and ChildFrame
 * derives a child's frame from its parent's by multiplying scales, narrowing the clip and
 * composing turns. Rectangles stay upright at every level, with the turn carried beside them for
 * hit tests and corners. GetScreenRect leaves the walk from canvas to element to the running
 * UiSystem.
 */
#include "platform/UiRect.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UiSystem.h"

namespace platform {

ScreenRect ScreenRect::Intersect(const ScreenRect& a, const ScreenRect& b) {
    // Spans 0 to 10 and 20 to 30 give min 20 and max 10; the max is then raised to 20, for a width
    // of 0.
    ScreenRect r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
                 {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    // Disjoint rectangles leave an empty one rather than an inverted one.
    if (r.max.x < r.min.x) r.max.x = r.min.x;
    if (r.max.y < r.min.y) r.max.y = r.min.y;
    return r;
}

UiTurn UiTurn::About(Vector2 pivot, float degrees) const {
    if (degrees == 0 || !std::isfinite(degrees)) return *this;
    const float a = degrees * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // First the own turn about the pivot (p -> Rc (p - pivot) + pivot), then this one.
    const Vector2 own{pivot.x - (c * pivot.x - s * pivot.y), pivot.y - (s * pivot.x + c * pivot.y)};
    // Check with an identity turn, pivot (10, 0) and 90 degrees: own is (10, -10), and applying
    // the result to (10, 0) gives (10, 0) again, so the pivot stays put.
    UiTurn t;
    t.cos = cos * c - sin * s;
    t.sin = sin * c + cos * s;
    t.offset = {cos * own.x - sin * own.y + offset.x, sin * own.x + cos * own.y + offset.y};
    return t;
}

// The answer lies within -180 to 180, so turns of 170 and 20 composed read as -170.
float UiTurn::Degrees() const {
    return std::atan2(sin, cos) / kDeg2Rad;
}

std::array<Vector2, 4> UiFrame::Corners() const {
    return {turn.Apply(rect.min), turn.Apply({rect.max.x, rect.min.y}), turn.Apply(rect.max),
            turn.Apply({rect.min.x, rect.max.y})};
}

// Signs are dropped, so 200 pixels at scale -2 is 100 units, and a scale near 0 gives 0 instead of
// a division by zero.
Vector2 UiFrame::LocalSize() const {
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? std::fabs(a / b) : 0.0f; };
    return {div(rect.Width(), unitScale.x), div(rect.Height(), unitScale.y)};
}

void UiRect::StretchToParent(float margin) {
    stretchWidth = stretchHeight = true;
    size = {-2 * margin, -2 * margin};
    anchor = pivot = {0.5f, 0.5f};
}

UiFrame UiRect::CanvasFrame(Vector2 screenSize, float scaleFactor) {
    UiFrame f;
    f.rect = {{0, 0}, screenSize};
    f.unitScale = {scaleFactor, scaleFactor};
    return f;
}

UiFrame UiRect::ChildFrame(const UiFrame& parent, bool parentClips, const GameObject& child) {
    UiFrame f;
    f.clipped = parent.clipped || parentClips;
    if (parentClips)
        f.clip = parent.clipped ? ScreenRect::Intersect(parent.clip, parent.rect) : parent.rect;
    else
        f.clip = parent.clip;

    const Vector2 parentSize = parent.LocalSize();
    const UiRect* r = child.GetComponent<UiRect>();
    Vector2 size = parentSize, anchor{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    if (r) {
        size = {r->stretchWidth ? parentSize.x + r->size.x : r->size.x,
                r->stretchHeight ? parentSize.y + r->size.y : r->size.y};
        // A margin wider than the parent would turn the size negative: 50 with a size of -80 is
        // held at 0, not -30.
        size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
        anchor = r->anchor;
        pivot = r->pivot;
    }
    f.unitScale = {parent.unitScale.x * child.localScale.x, parent.unitScale.y * child.localScale.y};
    const Vector2 anchorPoint{parent.rect.min.x + anchor.x * parent.rect.Width(),
                              parent.rect.min.y + anchor.y * parent.rect.Height()};
    // The offset is in the parent's units, while the extent below uses the child's own scale. With
    // a parent 0 to 800 at scale 2, x 50 and a width of 100, the pivot lands at 500 and the
    // element covers 400 to 600.
    const Vector2 pivotPoint{anchorPoint.x + child.localPosition.x * parent.unitScale.x,
                             anchorPoint.y + child.localPosition.y * parent.unitScale.y};
    const Vector2 extent{size.x * f.unitScale.x, size.y * f.unitScale.y};
    Vector2 a{pivotPoint.x - pivot.x * extent.x, pivotPoint.y - pivot.y * extent.y};
    Vector2 b = a + extent;
    // A mirrored element (negative scale) still covers an ordinary rectangle.
    f.rect = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    f.turn = parent.turn.About(pivotPoint, child.localRotation.EulerAngles().z);
    return f;
}

ScreenRect UiRect::GetScreenRect() const {
    UiSystem* ui = UiSystem::Current();
    if (!ui) {
        Log::Error("UI element '{}': no UiSystem runs, so it has no screen rectangle", gameObject().name);
        return {};
    }
    if (auto f = ui->FrameOf(gameObject())) return f->rect;
    Log::Error("UI element '{}' is not under a canvas", gameObject().name);
    return {};
}

}  // namespace platform

#pragma once
// The size and placement of a UI element. Screen space is in pixels with the origin at the
// bottom-left corner and y pointing up, the way touches are reported.
//
// Placement, in the parent element's units (the canvas's units for a top-level element):
//   - the element's pivot (0..1 across its own rectangle, centre by default) sits at the
//     parent's anchor point (0..1 across the parent's rectangle, centre by default) plus the
//     object's localPosition (x, y);
//   - the object's localScale (x, y) scales the element and everything below it;
//   - stretchWidth / stretchHeight make that side the parent's size plus `size` (so a size of 0
//     fills the parent exactly, a negative size leaves a margin).
// An object below a canvas without a UiRect fills its parent, like an empty grouping panel.
//   - the object's turn about its z axis (localRotation) turns the element and everything below
//     it about its pivot once laid out: the rectangle stays the unturned one, the frame's turn
//     says where it is drawn, and a touch lands on it where it is drawn.
#include <array>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class GameObject;

struct ScreenRect {
    Vector2 min, max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vector2 Size() const { return {Width(), Height()}; }
    Vector2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside; a NaN point is never inside.
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const ScreenRect&) const = default;
    static ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b);
};

// A turn of the screen about a point, composed down the elements: p -> R p + offset, R turning
// counter-clockwise by the angle.
struct UiTurn {
    float cos = 1, sin = 0;
    Vector2 offset;
    bool Turned() const { return sin != 0 || cos != 1 || offset.x != 0 || offset.y != 0; }
    Vector2 Apply(Vector2 p) const { return {cos * p.x - sin * p.y + offset.x, sin * p.x + cos * p.y + offset.y}; }
    Vector2 Undo(Vector2 p) const {
        const Vector2 q{p.x - offset.x, p.y - offset.y};
        return {cos * q.x + sin * q.y, -sin * q.x + cos * q.y};
    }
    // This turn after a turn of the degrees about the point.
    UiTurn About(Vector2 pivot, float degrees) const;
    float Degrees() const;
};

// Where an element lies on screen: its rectangle, the screen pixels one of its own units spans
// (canvas scale times every localScale down to it), and the clip left by masking ancestors.
struct UiFrame {
    ScreenRect rect;
    Vector2 unitScale{1, 1};
    ScreenRect clip;
    bool clipped = false;
    UiTurn turn;  // how the rectangle is turned where it is drawn
    // Inside the rectangle as drawn and inside every masking ancestor.
    bool Contains(Vector2 p) const { return rect.Contains(turn.Undo(p)) && (!clipped || clip.Contains(p)); }
    // The rectangle's corners as drawn: bottom-left, bottom-right, top-right, top-left.
    std::array<Vector2, 4> Corners() const;
    // The element's size in its own units.
    Vector2 LocalSize() const;
};

class UiRect : public Component {
public:
    Vector2 size{100, 100};
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    bool stretchWidth = false;
    bool stretchHeight = false;
    // Children are only drawn and touched inside this rectangle (a scroll view's viewport).
    bool clipChildren = false;

    // Fills the parent, less the margin on every side.
    void StretchToParent(float margin = 0);

    // The frame a canvas gives its direct children: the whole screen.
    static UiFrame CanvasFrame(Vector2 screenSize, float scaleFactor);
    // The frame of `child` from its parent's frame; parentClips is the parent's clipChildren.
    static UiFrame ChildFrame(const UiFrame& parent, bool parentClips, const GameObject& child);

    // This element's rectangle through the running UiSystem; empty and logged when the element
    // is not under a canvas or no UiSystem runs.
    ScreenRect GetScreenRect() const;
};

}  // namespace platform

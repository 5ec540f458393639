#pragma once
// The root of a screen-space interface: every UI element is an object below a canvas. The
// canvas covers the whole screen; its children are laid out in canvas units, which are screen
// pixels divided by the canvas's scale factor, so a layout authored for the reference
// resolution keeps its proportions on any phone.
//
// Switching the component off (SetEnabled(false)) hides the canvas and everything on it; a
// canvas whose ray caster is off is still drawn but no touch ever lands on its elements, which
// is how the game freezes its touch controls during camera moves.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Canvas : public Component {
public:
    // Higher orders draw on top and are hit first.
    int sortOrder = 0;
    Vector2 referenceResolution{1920, 1080};
    // 0 scales with the screen width, 1 with its height; between blends the two in log space,
    // so a wider phone neither crops nor shrinks the layout in one direction only.
    float matchWidthOrHeight = 0.5f;
    bool raycasterEnabled = true;

    // Screen pixels per canvas unit on a screen of the given size (1 when either is unusable).
    float ScaleFactorFor(Vector2 screenSize) const;
    // Drawn: enabled, on an active object, and no enclosing canvas switched off.
    bool IsShown() const;
    // Takes touches: shown and its ray caster on.
    bool TakesTouches() const { return IsShown() && raycasterEnabled; }
};

}  // namespace platform

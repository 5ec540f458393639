/*
 * Works out how many screen pixels one canvas unit covers, and whether the canvas is drawn.
 */
#include "platform/Canvas.h"

#include <cmath>

#include "platform/GameObject.h"

namespace platform {

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    const Vector2 ref = referenceResolution;
    auto usable = [](float v) { return std::isfinite(v) && v > 0; };
    if (!usable(screenSize.x) || !usable(screenSize.y) || !usable(ref.x) || !usable(ref.y)) return 1;
    float match = std::isfinite(matchWidthOrHeight) ? mathf::Clamp01(matchWidthOrHeight) : 0.5f;
    float logWidth = std::log2(screenSize.x / ref.x);
    float logHeight = std::log2(screenSize.y / ref.y);
    // Blending logs balances opposite ratios: at match 0.5, twice the reference width and half its
    // height give 1 and -1, which average to 0, a factor of 1.
    return std::exp2(mathf::Lerp(logWidth, logHeight, match));
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) return false;
    for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
        for (Canvas* outer : o->GetComponents<Canvas>())
            if (!outer->enabled()) return false;
    return true;
}

}  // namespace platform

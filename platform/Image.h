#pragma once
// A picture: a named sprite tinted by a colour. A filled image shows only part of the sprite
// (progress bars, the crosshair ring, hold-to-move timers); how the part is cut is data for the
// renderer.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Component {
public:
    Image() = default;
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

    std::string sprite;  // empty: a plain rectangle of the colour
    Color color = Color::White();
    bool raycastTarget = true;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right (90
    // and 360 count corners or edges clockwise from the bottom(-left)), 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN is refused with an error and the amount stays.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace platform

/*
 * Stores the shown fraction of an image, testing for NaN before the clamp; 1.5 is kept as 1.
 */
#include "platform/Image.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Error("Image '{}': fill amount NaN ignored", gameObject().name);
        return;
    }
    fillAmount_ = mathf::Clamp01(amount);
}

}  // namespace platform

#include "presentation/SetRandomRotaion.h"

#include "platform/GameObject.h"
#include "presentation/UiMotion.h"

namespace presentation {

float SetRandomRotaion::AngleOf(unsigned long long draw) {
    // The top 24 bits over 2^24 - 1: both 0 and 360 can come up.
    constexpr double kSteps = (1 << 24) - 1;
    return static_cast<float>(360.0 * static_cast<double>(draw >> 40) / kSteps);
}

void SetRandomRotaion::Awake() {
    gameObject().SetRotation(platform::Quaternion::Euler(0, AngleOf(UiMotion::Random().Next()), 0));
}

}  // namespace presentation

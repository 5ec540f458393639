#pragma once
// An attention bounce: 3 s after it is shown, three bounces up to scaleUp and back down, then a
// rest that grows with the shop (10 s, 30 s above level 3), and again. Each move shows its
// start value on its first frame.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace presentation {

class scaleupDownAnimation : public platform::Component {
public:
    static constexpr float kFirstWait = 3;
    static constexpr int kBounces = 3;
    static constexpr float kRest = 10;
    static constexpr float kRestAboveLevel3 = 30;

    platform::Vector3 scaleUp{1.5f, 1.5f, 1.5f};
    platform::Vector3 scaleDown{1, 1, 1};
    float scaleDuration = 0.5f;

    // The rest after a round of bounces at the shop level.
    static float RestFor(int shopLevel) { return shopLevel > 3 ? kRestAboveLevel3 : kRest; }

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine Bounce();
};

}  // namespace presentation

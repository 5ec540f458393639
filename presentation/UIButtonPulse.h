#pragma once
// A call-to-action button that pulses (grows to scaleUp and back, once a second with the
// defaults) or shakes (three quick swings along its x axis, then a second still) for as long as
// it is shown. Its rest pose is taken the first time it is shown and put back every time it is
// hidden, so a button hidden in the middle of a swing comes back exactly where it belongs.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace presentation {

class UIButtonPulse : public platform::Component {
public:
    bool isShake = false;
    float scaleUp = 1.2f;
    float scaleDuration = 0.5f;
    float shakeIntensity = 10;
    float shakeDuration = 0.1f;
    int shakeCount = 3;
    float shakeDelay = 1;
    // The rest pose: unit scale (whatever the scene gave it) and where it first stood.
    platform::Vector3 originalScale = platform::Vector3::One();
    platform::Vector3 originalPosition;

    bool RestTaken() const { return restTaken_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine PulseLoop();
    platform::Routine ShakeLoop();
    platform::Routine Shake();
    bool restTaken_ = false;
};

}  // namespace presentation

/*
 * Plays an endless pulse or shake on a button while it is enabled. OnEnable puts the object in the
 * pose kept in originalScale and originalPosition and starts one loop; isShake is read only there,
 * so changing it takes effect at the next enable. Both loops move the object through
 * UiMotion::Move, one leg after the other.
 */
#include "presentation/UIButtonPulse.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "presentation/UiMotion.h"

namespace presentation {

using platform::GameObject;
using platform::Vector3;

void UIButtonPulse::OnEnable() {
    if (!restTaken_) {
        originalScale = Vector3::One();
        originalPosition = gameObject().localPosition;
        restTaken_ = true;
    }
    gameObject().localScale = originalScale;
    gameObject().localPosition = originalPosition;
    StartRoutine(isShake ? ShakeLoop() : PulseLoop());
}

void UIButtonPulse::OnDisable() {
    // The loop stopped with the object wherever the swing had it.
    gameObject().localScale = originalScale;
    gameObject().localPosition = originalPosition;
}

platform::Routine UIButtonPulse::PulseLoop() {
    GameObject& self = gameObject();
    for (;;) {
        co_await UiMotion::Move(self, &GameObject::localScale, originalScale * scaleUp, scaleDuration);
        co_await UiMotion::Move(self, &GameObject::localScale, originalScale, scaleDuration);
    }
}

platform::Routine UIButtonPulse::ShakeLoop() {
    for (;;) {
        co_await Shake();
        co_await platform::WaitSeconds(std::max(0.0f, shakeDelay));
        // A delay of nothing still gives the frame back.
        if (shakeDelay <= 0) co_await platform::NextFrame();
    }
}

platform::Routine UIButtonPulse::Shake() {
    GameObject& self = gameObject();
    // The swing follows the button's own rotation; the default intensity of 10 gives 10 x 0.1 = 1
    // unit each way.
    const Vector3 swing = gameObject().localRotation * Vector3{shakeIntensity * 0.1f, 0, 0};
    // With the defaults each leg takes 0.05 s, so three swings and the return last about 3 x 2 x
    // 0.05 + 0.05 = 0.35 s.
    const float half = shakeDuration / 2;
    for (int i = 0; i < shakeCount; ++i) {
        co_await UiMotion::Move(self, &GameObject::localPosition, originalPosition + swing, half);
        co_await UiMotion::Move(self, &GameObject::localPosition, originalPosition - swing, half);
    }
    co_await UiMotion::Move(self, &GameObject::localPosition, originalPosition, half);
}

}  // namespace presentation

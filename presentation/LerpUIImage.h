#pragma once
// A tab bar's highlight: pressing a tab slides the highlight to the tab's height and enlarges the
// tab while the one enlarged before shrinks back. Both moves take 1 / lerpSpeed seconds.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace presentation {

class LerpUIImage : public platform::Component {
public:
    static constexpr float kEnlarged = 1.2f;

    platform::Ref<platform::GameObject> targetImage;  // the highlight
    float lerpSpeed = 2;
    // The element enlarged last; none at first, and one that is gone is simply not shrunk.
    platform::Ref<platform::GameObject> lastImage;
    float originalYPosition = 0;  // the highlight's height at the first frame

    void StartLerp(platform::GameObject& target);
    void StartLerpScale(platform::GameObject& element);

    void Start() override;

private:
    platform::Routine Slide(platform::Ref<platform::GameObject> target);
    platform::Routine Enlarge(platform::Ref<platform::GameObject> element);
    float Duration() const { return lerpSpeed > 0 ? 1 / lerpSpeed : 0; }
    platform::RoutineHandle slide_, enlarge_;
    platform::Ref<platform::GameObject> growing_;  // the tab the running press enlarges
};

}  // namespace presentation

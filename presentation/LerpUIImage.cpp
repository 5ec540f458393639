#include "presentation/LerpUIImage.h"

#include <algorithm>
#include <vector>

#include "platform/Time.h"
#include "presentation/UiMotion.h"

namespace presentation {

using platform::GameObject;
using platform::Ref;
using platform::Vector3;

namespace {

// A flat element's scale: both axes take the value, no depth.
Vector3 Flat(float s) {
    return {s, s, 0};
}

}  // namespace

void LerpUIImage::Start() {
    if (targetImage) originalYPosition = targetImage->Position().y;
}

void LerpUIImage::StartLerp(GameObject& target) {
    slide_.Stop();
    slide_ = StartRoutine(Slide(Ref<GameObject>(&target)));
}

void LerpUIImage::StartLerpScale(GameObject& element) {
    enlarge_.Stop();
    // A tab still shrinking or growing from the last press ends where that press sent it.
    enlarge_ = StartRoutine(Enlarge(Ref<GameObject>(&element)));
}

platform::Routine LerpUIImage::Slide(Ref<GameObject> target) {
    if (!targetImage || !target) co_return;
    const Vector3 from = targetImage->Position();
    MotionStep step(Duration());
    while (!step.Finished()) {
        const float share = step.Advance(platform::Time::DeltaTime());
        if (!targetImage || !target) co_return;
        const float y = share >= 1 ? target->Position().y : from.y + (target->Position().y - from.y) * share;
        targetImage->SetPosition({from.x, y, 0});
        co_await platform::NextFrame();
    }
}

platform::Routine LerpUIImage::Enlarge(Ref<GameObject> element) {
    if (!element) co_return;
    // Everything enlarged or growing before this press shrinks back: the last tab, and the one
    // a press just before this had started to grow.
    std::vector<Ref<GameObject>> shrinking;
    for (const Ref<GameObject>& other : {lastImage, growing_})
        if (other && other.Get() != element.Get() &&
            std::none_of(shrinking.begin(), shrinking.end(), [&](const auto& s) { return s.Get() == other.Get(); }))
            shrinking.push_back(other);
    growing_ = element;
    const float grow = element->localScale.y;
    std::vector<float> from;
    for (const auto& other : shrinking) from.push_back(other->localScale.y);
    MotionStep step(Duration());
    while (!step.Finished()) {
        const float share = step.Advance(platform::Time::DeltaTime());
        if (element) element->localScale = Flat(grow + (kEnlarged - grow) * share);
        for (size_t i = 0; i < shrinking.size(); ++i)
            if (shrinking[i]) shrinking[i]->localScale = Flat(from[i] + (1 - from[i]) * share);
        co_await platform::NextFrame();
    }
    for (const auto& other : shrinking)
        if (other) other->localScale = Flat(1);
    growing_ = nullptr;
    if (!element) co_return;
    element->localScale = Flat(kEnlarged);
    lastImage = element;
}

}  // namespace presentation

/*
 * Composes a small z rotation onto the local rotation on each update, scaled by frame time.
 */
#include "presentation/NeedleToAngle.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace presentation {

void NeedleToAngle::Update() {
    platform::GameObject& self = gameObject();
    self.localRotation = self.localRotation * platform::Quaternion::Euler(0, 0, rotationSpeed * platform::Time::DeltaTime());
}

}  // namespace presentation

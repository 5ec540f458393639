/*
 * Turns its object about three axes, scaling each rate by frame time: 90 over 0.02 seconds gives
 * 1.8 degrees.
 */
#include "presentation/RotateObjectC.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace presentation {

void RotateObjectC::Update() {
    const float dt = platform::Time::DeltaTime();
    platform::GameObject& self = gameObject();
    self.localRotation = self.localRotation * platform::Quaternion::Euler(rotateX * dt, rotateY * dt, rotateZ * dt);
}

}  // namespace presentation

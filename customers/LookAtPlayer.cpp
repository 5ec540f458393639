/*
 * Turns the picture each frame by the yaw from its own position to the viewer's, dropping any tilt
 * it had.
 */
#include "customers/LookAtPlayer.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Math.h"

namespace customers {

void LookAtPlayer::LateUpdate() {
    platform::GameObject* image = uiImage ? uiImage.Get() : &gameObject();
    if (!image->ActiveInHierarchy()) return;
    const platform::GameObject* viewer = player.Get();
    if (!viewer)
        if (const platform::Camera* camera = platform::Camera::Main()) viewer = &camera->gameObject();
    if (!viewer) return;
    const platform::Vector3 to = viewer->Position() - image->Position();
    if (to.x * to.x + to.z * to.z <= kSmallestSquaredDistance) return;
    // atan2(x, z) measures from +z: a viewer straight along +x gives 90 degrees, one along -z
    // gives 180.
    image->SetRotation(platform::Quaternion::Euler(0, std::atan2(to.x, to.z) * platform::kRad2Deg, 0));
}

}  // namespace customers

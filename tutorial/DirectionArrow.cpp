/*
 * Each update measures the player's distance to the goal and the horizontal angle between heading
 * and goal, then hides the arrow or shows it slid and rotated to match. Height counts toward the
 * distance but not the angle. If a reference is missing, nothing changes.
 */
#include "tutorial/DirectionArrow.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace tutorial {

using platform::Vector3;

namespace {

constexpr float kTiny = 0.00001f;

Vector3 Flat(Vector3 v) {
    v.y = 0;
    const float length = v.Magnitude();
    return length > kTiny ? v / length : Vector3::Zero();
}

}  // namespace

void DirectionArrow::Update() {
    if (!player || !target || !arrowUI) return;
    distance = (target->Position() - player->Position()).Magnitude();
    if (distance < distanceThreshold) {
        arrowUI->SetActive(false);
        return;
    }
    const Vector3 direction = Flat(target->Position() - player->Position());
    const Vector3 forward = Flat(player->Forward());
    float angle = 0;
    // Rounding can push the dot product slightly past 1, where acos returns NaN; a direction
    // without horizontal length keeps angle 0.
    if (direction.Magnitude() > kTiny && forward.Magnitude() > kTiny)
        angle = std::acos(std::clamp(platform::Dot(direction, forward), -1.0f, 1.0f)) * platform::kRad2Deg;
    if (angle <= angleThreshold && distance <= kFarDistance) {
        arrowUI->SetActive(false);
        return;
    }
    arrowUI->SetActive(true);
    const Vector3 right = Flat(player->Right());
    // A goal 30 degrees to the right gives a dot of 0.5, so x is 50 at the default offset and the
    // z rotation is -30.
    arrowUI->localPosition = {std::clamp(platform::Dot(direction, right), -1.0f, 1.0f) * offsetAmount, 0, 0};
    // Signed about the up axis: positive when the goal lies to the right.
    const float sign = platform::Dot(platform::Cross(forward, direction), Vector3::Up()) < 0 ? -1.0f : 1.0f;
    arrowUI->localRotation = platform::Quaternion::Euler(0, 0, -sign * angle);
}

}  // namespace tutorial

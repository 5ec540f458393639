#pragma once
// Rays for aiming and touches, and the camera description a screen point is turned into a ray
// with. Screen points are in pixels from the bottom-left corner, y up, as touches report them.
#include "platform/Math.h"

namespace platform {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();  // unit length

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a perspective camera sees from: its pose and lens. The camera looks along its forward
// axis (+Z), with +X to the right and +Y up on screen.
struct CameraView {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
};

// The ray from the camera through a screen point; it starts on the near plane. A bad screen size
// or lens is logged and gives the camera's forward ray.
Ray ScreenPointToRay(const CameraView& view, Vector2 screenPoint, Vector2 screenSize);

}  // namespace platform

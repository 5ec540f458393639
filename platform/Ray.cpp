/*
 * Turns a pixel into a world-space ray by way of camera space. The lens, screen and point are
 * checked before the maths that divides by or takes the tangent of them. The checks share one
 * fallback, the ray built first along the camera's forward axis.
 */
#include "platform/Ray.h"

#include <cmath>

#include "platform/Log.h"

namespace platform {

namespace {
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Ray ScreenPointToRay(const CameraView& view, Vector2 screenPoint, Vector2 screenSize) {
    Quaternion rotation = view.rotation.Normalized();
    // An unusable near distance becomes 0, which starts the ray at the camera position itself.
    float nearPlane = std::isfinite(view.nearClipPlane) && view.nearClipPlane > 0 ? view.nearClipPlane : 0.0f;
    Ray forward(view.position + rotation * Vector3{0, 0, nearPlane}, rotation * Vector3::Forward());
    if (!Finite(screenSize) || screenSize.x <= 0 || screenSize.y <= 0) {
        Log::Error("Screen ray needs a screen size above zero, got ({}, {})", screenSize.x, screenSize.y);
        return forward;
    }
    if (!std::isfinite(view.fieldOfView) || view.fieldOfView <= 0 || view.fieldOfView >= 180) {
        Log::Error("Screen ray needs a field of view between 0 and 180 degrees, got {}", view.fieldOfView);
        return forward;
    }
    if (!Finite(screenPoint) || !Finite(view.position)) {
        Log::Error("Screen ray from a point or camera position that is not a number");
        return forward;
    }
    float tanHalf = std::tan(view.fieldOfView * 0.5f * kDeg2Rad);
    float aspect = screenSize.x / screenSize.y;
    // Maps pixels to -1..1 with 0 in the middle: on a 1280 wide screen, x = 960 gives 2 * 960 /
    // 1280 - 1 = 0.5.
    float ndcX = 2.0f * screenPoint.x / screenSize.x - 1.0f;
    float ndcY = 2.0f * screenPoint.y / screenSize.y - 1.0f;
    // Direction in camera space with unit depth, so scaling by the near distance lands on the near plane.
    Vector3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f};
    return Ray(view.position + rotation * (local * nearPlane), rotation * local);
}

}  // namespace platform

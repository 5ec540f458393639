/*
 * Finds the live cameras of the running engine and converts points between the world and the
 * screen. Cameras enter a shared live list in OnEnable and leave it in OnDisable, and Main and
 * AllCameras search that list. WorldToViewportPoint divides a point in camera space by its
 * distance and by the tangent of half the vertical field of view, with the aspect ratio applied to
 * x; ScreenToWorldPoint runs the same steps backwards.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LiveList.h"
#include "platform/Log.h"
#include "platform/RenderSettings.h"
#include "platform/UiSystem.h"

namespace platform {

bool Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees) || degrees <= 0 || degrees >= 180) {
        Log::Error("Camera '{}': field of view {} refused (must be between 0 and 180 degrees)",
                   gameObject().name, degrees);
        return false;
    }
    fieldOfView_ = degrees;
    return true;
}

bool Camera::SetNearClipPlane(float distance) {
    // The test uses the current far plane, so order matters when both planes move: going from 0.3
    // and 1000 to 2000 and 3000 needs the far plane set first.
    if (!std::isfinite(distance) || distance <= 0 || distance >= farClipPlane_) {
        Log::Error("Camera '{}': near clip plane {} refused (must be above 0 and below the far plane {})",
                   gameObject().name, distance, farClipPlane_);
        return false;
    }
    nearClipPlane_ = distance;
    return true;
}

bool Camera::SetFarClipPlane(float distance) {
    if (!std::isfinite(distance) || distance <= nearClipPlane_) {
        Log::Error("Camera '{}': far clip plane {} refused (must be beyond the near plane {})",
                   gameObject().name, distance, nearClipPlane_);
        return false;
    }
    farClipPlane_ = distance;
    return true;
}

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    Camera* first = nullptr;
    for (Camera* c : LiveList<Camera>::Items()) {
        // The list spans all engines, so cameras of the others must be skipped.
        if (&c->engine() != engine) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out = LiveList<Camera>::OfEngine(Engine::Current());
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

const std::vector<Camera*>& Camera::LiveInAllEngines() {
    return LiveList<Camera>::Items();
}

Vector2 Camera::ScreenSize() {
    if (RenderSettings* s = RenderSettings::Current()) return s->ScreenSize();
    if (UiSystem* ui = UiSystem::Current()) return ui->ScreenSize();
    return {1280, 720};
}

float Camera::Aspect() const {
    Vector2 size = ScreenSize();
    // A screen of zero height counts as square instead of dividing by zero.
    return size.y > 0 ? size.x / size.y : 1.0f;
}

CameraView Camera::View() const {
    const GameObject& o = gameObject();
    return {o.Position(), o.Rotation(), fieldOfView_, nearClipPlane_, farClipPlane_};
}

Matrix4x4 Camera::ViewMatrix() const {
    const GameObject& o = gameObject();
    return Matrix4x4::View(o.Position(), o.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView_, Aspect(), nearClipPlane_, farClipPlane_);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    return platform::ScreenPointToRay(View(), screenPoint, ScreenSize());
}

Ray Camera::ViewportPointToRay(Vector2 viewportPoint) const {
    Vector2 size = ScreenSize();
    return ScreenPointToRay({viewportPoint.x * size.x, viewportPoint.y * size.y});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const GameObject& o = gameObject();
    // The inverse rotation takes the offset from the camera into its own axes, where z is the
    // distance ahead.
    Vector3 local = o.Rotation().Normalized().Inverse() * (world - o.Position());
    float tanHalf = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    // A point level with the camera has no screen position; keep it far off-screen on its side
    // instead of dividing by zero.
    float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    float ndcX = local.x / (z * tanHalf * Aspect());
    // At a 90 degree field of view tanHalf is 1, so a point 10 ahead and 5 up gives 0.5 here and a
    // viewport y of 0.75.
    float ndcY = local.y / (z * tanHalf);
    // Behind the camera the negative z mirrors x and y, so callers must look at the sign of z
    // before using them.
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Vector2 size = ScreenSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 size = ScreenSize();
    float tanHalf = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    // Pixels become -1..1: on a 1280 pixel wide screen, x = 960 gives 2 x 960 / 1280 - 1 = 0.5.
    float ndcX = size.x > 0 ? 2 * screen.x / size.x - 1 : 0;
    float ndcY = size.y > 0 ? 2 * screen.y / size.y - 1 : 0;
    // Multiplying by the distance undoes the perspective divide, so at distance 0 every screen
    // point lands on the camera's own position.
    Vector3 local{ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    const GameObject& o = gameObject();
    return o.Position() + o.Rotation().Normalized() * local;
}

void Camera::OnEnable() {
    LiveList<Camera>::Add(this);
}
void Camera::OnDisable() {
    LiveList<Camera>::Remove(this);
}

}  // namespace platform

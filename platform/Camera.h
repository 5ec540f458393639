#pragma once
// A perspective view into the scene from its object's position, looking along the object's
// forward axis. The screen it draws on is the one RenderSettings holds; screen points are
// pixels from the bottom-left corner, y up, as touches report them.
//
// Several cameras may draw in one frame (the player's view and the camera that draws the
// carried box on top of it): lower depth draws first, each camera clears what its clear
// flags say and draws the layers in its culling mask.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Matrix4x4.h"
#include "platform/Ray.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  // for SolidColor
    float depth = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set draws objects on layer n
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // Vertical field of view in degrees. Values outside (0, 180) or not numbers are refused
    // with an error and the old value stays.
    float FieldOfView() const { return fieldOfView_; }
    bool SetFieldOfView(float degrees);
    // Clip planes: 0 < near < far, both finite; a bad pair is refused with an error.
    float NearClipPlane() const { return nearClipPlane_; }
    float FarClipPlane() const { return farClipPlane_; }
    bool SetNearClipPlane(float distance);
    bool SetFarClipPlane(float distance);

    // The enabled camera on an active object tagged "MainCamera", else the first live camera
    // of the running engine; null when there is none.
    static Camera* Main();
    // Live cameras of the running engine, lowest depth first (ties keep their order).
    static std::vector<Camera*> AllCameras();
    static const std::vector<Camera*>& LiveInAllEngines();

    // The screen size in pixels (RenderSettings, else the interface's, else 1280×720).
    static Vector2 ScreenSize();
    float Aspect() const;
    CameraView View() const;
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    // The ray from the camera through a screen point, starting on the near plane.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    // The same for a point given as 0..1 across and up the screen.
    Ray ViewportPointToRay(Vector2 viewportPoint) const;
    // Screen pixels of a world point (x, y) and its distance ahead of the camera along the view
    // axis (z; negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world point at screen (x, y) and distance z ahead of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
};

}  // namespace platform

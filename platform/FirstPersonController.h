#pragma once
// First-person walking and looking, on the player object with its camera as a child. Each
// frame it reads the "Horizontal" / "Vertical" axes (keys and the on-screen stick) and walks
// along the player's facing on the ground plane, and reads "Mouse X" / "Mouse Y" (mouse and
// the look area) to turn the player (yaw) and tilt the camera (pitch, clamped). While `pan`
// is set the look input is ignored and the camera is left alone, so a scripted camera move
// is not fought. Switching the component off stops both, and so does a shown modal panel
// (ModalPanel): it holds the player whichever device the input comes from.
//
// Walking moves the transform directly unless a mover is set: a collision-aware body hooks
// in there without this class changing.
#include <functional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class GameObject;

class FirstPersonController : public Component {
public:
    using Mover = std::function<void(GameObject& body, Vector3 displacement)>;

    float walkSpeed = 2.5f;  // metres per second at full stick
    // Degrees; negative looks up (a positive pitch turns the view downwards).
    float minPitch = -80;
    float maxPitch = 80;
    bool pan = false;
    Ref<GameObject> cameraObject;
    Mover mover;

    float LookSensitivity() const { return lookSensitivity_; }
    // Degrees per axis unit, both axes. Negative or NaN is refused with an error.
    void SetLookSensitivity(float sensitivity);

    // Current facing read from the transforms, degrees; pitch in -180..180.
    float Yaw() const;
    float Pitch() const;
    // Turns the player and tilts the camera at once (pitch clamped).
    void SetLook(float yaw, float pitch);

    void Update() override;

private:
    float lookSensitivity_ = 3.5f;
    bool warnedNoInput_ = false;
    bool warnedNoCamera_ = false;
};

}  // namespace platform

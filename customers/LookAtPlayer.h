#pragma once
// Keeps a picture in the world turned to the player about the vertical axis only (a bubble over
// a customer's head stays upright and readable from wherever the player stands).
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace customers {

class LookAtPlayer : public platform::Component {
public:
    // Closer than this (squared, on the floor) the way to the player is no direction at all.
    static constexpr float kSmallestSquaredDistance = 0.001f;

    platform::Ref<platform::GameObject> uiImage;  // the picture turned; its own object when unset
    platform::Ref<platform::GameObject> player;   // the main camera's object when unset

    void LateUpdate() override;
};

}  // namespace customers

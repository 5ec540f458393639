#pragma once
// The pick-up button: it takes the box under the crosshair into the player's hands.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace shopfloor {

class Interact : public platform::Component {
public:
    // The box the aim is on right now, or null.
    static platform::GameObject* AimedBox();
    // The button's press: true when a box went to the hands.
    bool InteractWithObject();

    void Start() override;
};

}  // namespace shopfloor

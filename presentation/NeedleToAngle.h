#pragma once
// Turns its object about its own z axis at a steady speed (a glow behind an offer, a needle).
#include "platform/Component.h"

namespace presentation {

class NeedleToAngle : public platform::Component {
public:
    float rotationSpeed = 50;  // degrees per second
    void Update() override;
};

}  // namespace presentation

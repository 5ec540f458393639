#pragma once
// Turns its object about its own axes at steady speeds, in degrees per second.
#include "platform/Component.h"

namespace presentation {

class RotateObjectC : public platform::Component {
public:
    float rotateX = 0, rotateY = 5, rotateZ = 0;
    void Update() override;
};

}  // namespace presentation

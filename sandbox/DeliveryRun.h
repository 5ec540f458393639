#pragma once
// Carries the demo's delivery box from the street to the shelf with a tween, then logs it.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sandbox {

class DeliveryRun : public platform::Component {
public:
    platform::Vector3 destination;
    float seconds = 3;
    bool arrived = false;

    void Start() override;
};

}  // namespace sandbox

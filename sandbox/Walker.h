#pragma once
// A shopper of the sandbox: walks its agent to a target and says when it gets there.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sandbox {

class Walker : public platform::Component {
public:
    platform::Vector3 target;
    bool arrived = false;

    void Start() override;
    void Update() override;

private:
    bool walking_ = false;
};

}  // namespace sandbox

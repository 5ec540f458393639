#pragma once
// Tells the log where the player went each time they stop walking, so a headless run reads
// like a story of what the player did.
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sandbox {

class WalkReporter : public platform::Component {
public:
    void Start() override { last_ = gameObject().Position(); }
    void LateUpdate() override;

private:
    platform::Vector3 last_;
    float walked_ = 0;
    int stillFrames_ = 0;
};

}  // namespace sandbox

#pragma once
// A service that takes part in the frame loop (input, physics, navigation, animation, tweens,
// rendering). Systems run after the components' hook of the same phase, in the order added.

namespace platform {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}             // before any component runs
    virtual void FixedStep(float /*dt*/) {}  // after the components' FixedUpdate
    virtual void Update(float /*dt*/) {}     // after the components' Update
    virtual void LateUpdate() {}             // after the components' LateUpdate
    virtual void EndFrame() {}               // after destruction and scene switches
};

}  // namespace platform

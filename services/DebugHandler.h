#pragma once
// The hidden spot that opens the developers' console: held without a break for the manager's
// hold time, it begins debugging. Letting go, or a new press, starts the count again from 0.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TouchButton.h"
#include "services/DebugManager.h"

namespace services {

class DebugHandler : public platform::Component {
public:
    platform::Ref<DebugManager> _debugManager;
    platform::Ref<platform::TouchButton> area;  // the spot's button, polled each frame
    bool _isPressed = false;
    float _pressDuration = 0;

    void OnPointerDown();
    void OnPointerUp();

    void Start() override;
    void Update() override;
};

}  // namespace services

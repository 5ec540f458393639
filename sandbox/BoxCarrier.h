#pragma once
// The player's hands in the sandbox: pick up the box under the crosshair, carry it in front
// of the view, throw it.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "sandbox/AimHighlighter.h"

namespace sandbox {

class BoxCarrier : public platform::Component {
public:
    platform::Ref<AimHighlighter> aim;
    platform::Ref<platform::GameObject> holdPoint;
    float throwSpeed = 6;

    platform::GameObject* Held() const { return held_.Get(); }
    bool PickUp();
    bool Throw();

private:
    platform::Ref<platform::GameObject> held_;
};

}  // namespace sandbox

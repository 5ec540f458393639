#pragma once
// The crosshair's aim: every physics step a ray from the centre of the view picks the nearest
// shelf or box within reach; its outline lights up and the crosshair turns green.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Layers.h"
#include "platform/Ref.h"

namespace sandbox {

class AimHighlighter : public platform::Component {
public:
    platform::Ref<platform::Image> crosshair;
    platform::LayerMask mask;
    float reach = 4;
    platform::Color idleColor = platform::Color::White();
    platform::Color aimColor = platform::Color::Green();

    platform::GameObject* Target() const { return target_.Get(); }
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void SetTarget(platform::GameObject* target);
    platform::Ref<platform::GameObject> target_;
};

}  // namespace sandbox

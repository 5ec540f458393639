#pragma once
// Fills the splash's progress picture from empty to full while it is on.
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"

namespace startup {

class SplashProgress : public platform::Component {
public:
    platform::Ref<platform::Image> bar;
    float fillSeconds = 2;

    void OnEnable() override;
    void Update() override;
};

}  // namespace startup

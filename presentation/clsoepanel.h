#pragma once
// Closes a panel a moment after its button is pressed, so the press is seen first.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace presentation {

class clsoepanel : public platform::Component {
public:
    static constexpr float kDelay = 1.5f;
    platform::Ref<platform::GameObject> panel;
    void hidepanel();
};

}  // namespace presentation

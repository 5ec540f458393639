#pragma once
// Sits on an interface panel: while the panel is shown the checkout's touch handler leaves
// touches alone, so a tap on the panel never scans a good or picks a box behind it.
#include "platform/Component.h"

namespace shopfloor {

class TouchonUICheck : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace shopfloor

#pragma once
// Gives its object a random turn about the vertical axis when it is made (decorations that should
// not all face one way), drawn from the interface's own random stream: 0 to 360 degrees, both
// ends included.
#include "platform/Component.h"

namespace presentation {

class SetRandomRotaion : public platform::Component {
public:
    // The angle for a raw 64-bit draw.
    static float AngleOf(unsigned long long draw);
    void Awake() override;
};

}  // namespace presentation

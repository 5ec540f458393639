#pragma once
// Hides its own object 100 s after it is made (a hint that should not stay for good).
#include "platform/Component.h"

namespace presentation {

class hideMeAfterTime : public platform::Component {
public:
    static constexpr float kSeconds = 100;
    void Start() override;
};

}  // namespace presentation

#pragma once
// Each time its object is shown it stands upright again, whatever turned it meanwhile.
#include "platform/Component.h"

namespace presentation {

class rotation0 : public platform::Component {
public:
    void OnEnable() override;
};

}  // namespace presentation

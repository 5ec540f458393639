#pragma once
// Creates the game scene's data objects: at creation it makes its AllData template.
#include <string>

#include "platform/Component.h"

namespace core {

class GameLaoder : public platform::Component {
public:
    std::string AllData = "AllData";
    void Awake() override;
};

}  // namespace core

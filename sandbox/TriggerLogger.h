#pragma once
// Announces whatever walks into or out of a trigger volume, like a shop's door chime.
#include <string>

#include "platform/Component.h"

namespace sandbox {

class TriggerLogger : public platform::Component {
public:
    int inside = 0;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace sandbox

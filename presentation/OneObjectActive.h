#pragma once
// One of a group at a time: each time its object is shown, the others of the group are hidden.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace presentation {

class OneObjectActive : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> others;
    void OnEnable() override;
};

}  // namespace presentation

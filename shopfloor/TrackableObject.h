#pragma once
// Marks a box whose place and goods the store keeps across a restart. The saved name is the
// box template's, so the box can be made again from it.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "shopfloor/ObjectCountinBox.h"

namespace shopfloor {

class TrackableObject : public platform::Component {
public:
    std::string savedName;  // the template the box is made from
    platform::Ref<ObjectCountinBox> objectCountinBox;

    // Registered while it exists: a box hidden for a moment (its furniture being placed, a
    // delivery still coming out) is still lying in the store and is saved as well.
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace shopfloor

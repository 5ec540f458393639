#pragma once
// Marks a box whose place and goods the store keeps across a restart. The saved name is the
// box template's, so the box can be made again from it.
#include <optional>
#include <string>

#include "platform/Math.h"

#include "platform/Component.h"
#include "platform/Ref.h"
#include "shopfloor/ObjectCountinBox.h"

namespace shopfloor {

class TrackableObject : public platform::Component {
public:
    std::string savedName;  // the template the box is made from
    platform::Ref<ObjectCountinBox> objectCountinBox;
    // Where the save keeps the box while someone carries it through places the player cannot
    // reach (the delivery character on the street): a restart finds it there, not in the air.
    std::optional<platform::Vector3> savedPosition;

    // Registered while it exists: a box hidden for a moment (its furniture being placed, a
    // delivery still coming out) is still lying in the store and is saved as well.
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace shopfloor

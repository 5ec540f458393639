#pragma once
// A screen arrow at the edge of the view pointing toward a goal in the world: shown while the
// goal is far or off to the side, sliding left or right and turning toward it.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tutorial {

class DirectionArrow : public platform::Component {
public:
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> target;
    platform::Ref<platform::GameObject> arrowUI;
    float angleThreshold = 10;  // degrees
    float offsetAmount = 100;
    float distanceThreshold = 20;
    float distance = 0;  // the last measured distance to the goal

    static constexpr float kFarDistance = 15;

    void Update() override;
};

}  // namespace tutorial

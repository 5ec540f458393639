#pragma once
// Walking that keeps off walls and furniture and slides along them: a step into an obstacle
// goes as far as the keep-off distance allows, and the rest of it continues along the
// obstacle's face, so walking at a slant into a table or round its corner keeps the player
// moving instead of stopping dead. Rays from the body's middle and both shoulders, at knee
// height, find what is ahead; set as a FirstPersonController's mover.
#include "platform/Layers.h"
#include "platform/Math.h"

namespace platform {

class GameObject;

struct SlidingMover {
    LayerMask blockers;
    float rayHeight = 0.5f;  // above the body's origin (its feet)
    float keepOff = 0.3f;    // how close the body's middle comes to an obstacle ahead

    void operator()(GameObject& body, Vector3 step) const;
};

}  // namespace platform

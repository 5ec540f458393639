#pragma once
// Stands a box's units in a block: a row along x, then further rows along z, then layers along
// y. The layout follows the children of its object, so a unit leaving or entering the box only
// needs the layout run again.
#include "platform/Component.h"
#include "platform/Math.h"

namespace shopfloor {

class GridLayout3D : public platform::Component {
public:
    static constexpr float kArrangeDelay = 0.1f;

    int rows = 2;
    int columns = 2;
    int height = 2;
    platform::Vector3 startPosition;
    platform::Vector3 spacing{1, 1, 1};

    // Where the child with this index stands. Counts below 1 are taken as 1, so a layout set to
    // zero columns stacks its units instead of dividing by zero.
    platform::Vector3 SlotPosition(int index) const;
    // Every child to its place now.
    void Arrange();
    // Every child to its place a moment later, after the units of this frame have moved.
    void ArrangeSoon();

    void Start() override;

private:
    void Normalise();
};

}  // namespace shopfloor

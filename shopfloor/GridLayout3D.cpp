/*
 * Turns each child's index into a place in the block and moves the children there, straight away
 * or after a short delay, as at Start.
 */
#include "shopfloor/GridLayout3D.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace shopfloor {

using platform::Vector3;

void GridLayout3D::Normalise() {
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    height = std::max(height, 1);
}

Vector3 GridLayout3D::SlotPosition(int index) const {
    const int cols = std::max(columns, 1);
    const int rowCount = std::max(rows, 1);
    const int i = std::max(index, 0);
    // With 2 rows and 2 columns, index 5 gives x 1, z 0 and layer 1; index 9 gives layer 2, since
    // height does not limit the stack.
    return {startPosition.x + spacing.x * static_cast<float>(i % cols),
            startPosition.y + spacing.y * static_cast<float>(i / (rowCount * cols)),
            startPosition.z + spacing.z * static_cast<float>((i / cols) % rowCount)};
}

void GridLayout3D::Arrange() {
    Normalise();
    const auto& children = gameObject().Children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->localPosition = SlotPosition(static_cast<int>(i));
}

void GridLayout3D::ArrangeSoon() {
    Invoke([this] { Arrange(); }, kArrangeDelay);
}

void GridLayout3D::Start() {
    ArrangeSoon();
}

}  // namespace shopfloor

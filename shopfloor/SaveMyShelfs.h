#pragma once
// The shelf rows a bought rack carries, made at its first frame from the rack's row settings:
// up to four, row i at its local position and rotation, numbered i + 1, and keyed by the
// rack's number so that the goods on them come back after a restart.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "shopfloor/ShelfRowBuilder.h"

namespace shopfloor {

class RackMovement;
class ShelfDetails;

class SaveMyShelfs : public platform::Component {
public:
    static constexpr int kMaxRows = 4;

    ShelfRowSettings shelfPrefab;  // what every row shares (kind, size, layouts, canvas)
    std::vector<platform::Vector3> shelfPositions;
    std::vector<platform::Vector3> shelfRotation;  // Euler angles in degrees
    platform::Ref<RackMovement> rackMovement;

    const std::vector<platform::Ref<ShelfDetails>>& Rows() const { return rows_; }

    void Start() override;

private:
    std::vector<platform::Ref<ShelfDetails>> rows_;
};

}  // namespace shopfloor

/*
 * Builds a rack's shelf rows once at Start, copying the shared settings for each row and filling
 * in its place, number and key before handing them to ShelfRowBuilder.
 */
#include "shopfloor/SaveMyShelfs.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/ShelfDetails.h"

namespace shopfloor {

void SaveMyShelfs::Start() {
    if (!rackMovement) rackMovement = gameObject().GetComponent<RackMovement>();
    // With six positions only the first four become rows, and each is told the total is 4.
    const int rows = std::min<int>(kMaxRows, static_cast<int>(shelfPositions.size()));
    for (int i = 0; i < rows; ++i) {
        ShelfRowSettings row = shelfPrefab;
        row.name = gameObject().name + "Row" + std::to_string(i + 1);
        row.position = static_cast<ShelfPosition>(i);
        row.rackUniqueId = rackMovement ? rackMovement->rackUniqueId : 0;
        row.totalShelfs = rows;
        row.shelfsNo = i + 1;
        row.localPosition = shelfPositions[static_cast<size_t>(i)];
        // A shorter rotation list is allowed; the remaining rows keep the shared rotation.
        if (static_cast<size_t>(i) < shelfRotation.size()) row.localEulerAngles = shelfRotation[static_cast<size_t>(i)];
        if (rackMovement && rackMovement->PathTarget) row.pathtarget = rackMovement->PathTarget.Get();
        ShelfDetails& shelf = ShelfRowBuilder::Build(gameObject(), row);
        rows_.emplace_back(&shelf);
    }
}

}  // namespace shopfloor

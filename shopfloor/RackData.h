#pragma once
// One piece of furniture standing in the store as "rack_save_data.json" keeps it.
#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "shopfloor/PlacedItemData.h"

namespace shopfloor {

struct RackData {
    std::string id;
    Vector3Data position;
    QuaternionData rotation;
    std::string prefabName;
    int rackUniqueId = 0;
    bool isInScene = false;
    bool isWoodenn = false;
};
TOYSTORE_JSON_RECORD(RackData, id, position, rotation, prefabName, rackUniqueId, isInScene, isWoodenn)

struct RackSaveFile {
    std::vector<RackData> racks;
};
TOYSTORE_JSON_RECORD(RackSaveFile, racks)

}  // namespace shopfloor

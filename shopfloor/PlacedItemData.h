#pragma once
// What the store's layout files hold: poses as plain records, one loose box per PlacedItemData
// ("PlacedItems.json"), and the checks a pose read from a file goes through.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Math.h"

namespace shopfloor {

struct Vector3Data {
    float x = 0, y = 0, z = 0;
};
TOYSTORE_JSON_RECORD(Vector3Data, x, y, z)

struct QuaternionData {
    float x = 0, y = 0, z = 0, w = 1;
};
TOYSTORE_JSON_RECORD(QuaternionData, x, y, z, w)

struct PlacedItemData {
    std::string prefabName;
    Vector3Data position;
    QuaternionData rotation;
    int itemCount = 0;
};
TOYSTORE_JSON_RECORD(PlacedItemData, prefabName, position, rotation, itemCount)

struct PlacedItemsFile {
    std::vector<PlacedItemData> items;
};
TOYSTORE_JSON_RECORD(PlacedItemsFile, items)

// The space a saved object may stand in: the store's floor, from the floor up to the ceiling.
struct StoreBounds {
    platform::Vector3 min{-1e6f, -1e6f, -1e6f};
    platform::Vector3 max{1e6f, 1e6f, 1e6f};
};

Vector3Data ToData(platform::Vector3 v);
QuaternionData ToData(platform::Quaternion q);
// A saved position inside the bounds; one outside (or not a number) is moved to the nearest
// point inside and *moved is set.
platform::Vector3 FromData(const Vector3Data& v, const StoreBounds& bounds, bool* moved);
// A saved rotation, normalised; one that is not a rotation gives no rotation.
platform::Quaternion FromData(const QuaternionData& q);
// An object's name without the "(Clone)" its copies carry, trimmed.
std::string SavedName(const std::string& objectName);

}  // namespace shopfloor

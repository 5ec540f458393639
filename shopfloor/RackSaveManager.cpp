#include "shopfloor/RackSaveManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WorldState.h"
#include "shopfloor/LayoutFiles.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/RackPlacementController.h"
#include "shopfloor/ShelfDetails.h"

namespace shopfloor {

using namespace platform;

Ref<RackSaveManager> RackSaveManager::Instance;

void RackSaveManager::Awake() {
    Instance = this;
    // Has to be filled before Start, since LoadRacks looks up every record here. If a name is
    // listed twice, the later entry wins.
    for (const auto& entry : rackPrefabs) prefabs_[entry.name] = entry.templateName;
}

void RackSaveManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void RackSaveManager::Start() {
    LoadRacks();
}

// Shelf rows are searched too, because a fixture can have numbered rows without being a movable
// piece. With pieces 1, 2 and 7 and a row numbered 9 the result is 10; gaps are not reused, and an
// empty store gives 1.
int RackSaveManager::NextRackUniqueId() const {
    int highest = 0;
    for (const auto* piece : engine().FindObjectsOfType<RackMovement>(true)) highest = std::max(highest, piece->rackUniqueId);
    for (const auto* shelf : engine().FindObjectsOfType<ShelfDetails>(true)) highest = std::max(highest, shelf->rackUniqueId);
    return highest + 1;
}

bool RackSaveManager::SaveAllRacks() {
    const RackPlacementController* controller = RackPlacementController::Instance.Get();
    RackSaveFile file;
    for (Rack* rack : engine().FindObjectsOfType<Rack>(true)) {
        const RackMovement* piece = rack->rackMovement.Get();
        // A piece sold in this frame can still be found although it is already destroyed; without
        // this test it would be written and come back at the next start.
        if (rack->gameObject().IsDestroyed() || !piece) continue;
        Vector3 position = rack->gameObject().Position();
        Quaternion rotation = rack->gameObject().Rotation();
        if (controller && controller->rackMovement.Get() == piece && controller->isRackMovable) {
            // A piece still in its box is not standing anywhere yet: its box is saved instead.
            if (controller->isnew) continue;
            // A piece being moved stands where it stood until it is placed again.
            position = controller->originalPosition;
            rotation = controller->originalRotation;
        }
        RackData data;
        data.id = rack->Id();
        data.position = ToData(position);
        data.rotation = ToData(rotation);
        // The name must match an entry in rackPrefabs, or LoadRacks will skip the record.
        data.prefabName = SavedName(rack->gameObject().name);
        data.rackUniqueId = piece->rackUniqueId;
        data.isInScene = rack->isAlreadyInScene;
        data.isWoodenn = rack->isWooden;
        file.racks.push_back(std::move(data));
    }
    return WriteLayoutFile(saveFileName, file, "Failed to save rack data");
}

bool RackSaveManager::LoadRacks() {
    loaded_ = true;
    auto file = ReadLayoutFile<RackSaveFile>(saveFileName, "racks", "Failed to load rack data");
    if (!file) return false;
    // Numbers in use: the store's fixtures and starting racks, then every piece made here. A
    // second piece with a number already taken would share another's shelves and their goods.
    std::set<int> taken;
    for (const auto* shelf : engine().FindObjectsOfType<ShelfDetails>(true)) taken.insert(shelf->rackUniqueId);
    std::vector<RackMovement*> putBack;
    for (const RackData& record : file->racks) {
        auto known = prefabs_.find(record.prefabName);
        if (known == prefabs_.end()) {
            Log::Error("Prefab '{}' not found in RackSaveManager.", record.prefabName);
            continue;
        }
        bool moved = false;
        const Vector3 position = FromData(record.position, bounds, &moved);
        if (moved) Log::Error("Failed to load rack data: '{}' lay outside the store; it is put back inside", record.prefabName);
        const Quaternion rotation = FromData(record.rotation);
        if (record.isInScene) {
            Rack* rack = (record.isWoodenn ? rackInSceneWooden : rackInSceneMetal).Get();
            if (!rack) {
                Log::Error("Failed to load rack data: the store has no {} starting rack", record.isWoodenn ? "wooden" : "metal");
                continue;
            }
            // A starting rack keeps its own number: its rows already carry it.
            rack->gameObject().SetPosition(position);
            rack->gameObject().SetRotation(rotation);
            if (!record.id.empty()) rack->rackId = record.id;
            if (rack->rackMovement) {
                rack->rackMovement->lastValidPosition = position;
                putBack.push_back(rack->rackMovement.Get());
            }
            continue;
        }
        if (record.rackUniqueId <= 0 || taken.count(record.rackUniqueId)) {
            Log::Error("Failed to load rack data: '{}' has the number {}, which {}", record.prefabName,
                       record.rackUniqueId, record.rackUniqueId <= 0 ? "is not a rack number" : "another piece has");
            continue;
        }
        GameObject* made = engine().Instantiate(known->second, position, rotation, parent.Get());
        Rack* rack = made ? made->GetComponent<Rack>() : nullptr;
        RackMovement* piece = made ? made->GetComponent<RackMovement>() : nullptr;
        if (!rack || !piece) {
            Log::Error("Prefab '{}' not found in RackSaveManager.", record.prefabName);
            if (made) engine().Destroy(made);
            continue;
        }
        made->name = record.prefabName;
        // Before the piece's first frame, when its shelves take their keys from the number.
        piece->rackUniqueId = record.rackUniqueId;
        piece->lastValidPosition = position;
        if (!record.id.empty()) rack->rackId = record.id;
        taken.insert(record.rackUniqueId);
        putBack.push_back(piece);
    }
    SettleOverlaps(putBack);
    return true;
}

void RackSaveManager::SettleOverlaps(const std::vector<RackMovement*>& pieces) const {
    const RackPlacementController* placement = RackPlacementController::Instance.Get();
    if (!placement) return;
    // In the file's order: a piece keeps its place unless it overlaps one already standing
    // (or a wall, or a place its kind keeps clear), then it goes to the nearest clear spot.
    for (RackMovement* piece : pieces) {
        const Vector3 saved = piece->gameObject().Position();
        if (placement->StandsClear(*piece)) continue;
        const bool moved = placement->MoveToClearSpot(*piece);
        const Vector3 now = piece->gameObject().Position();
        if (moved)
            Log::Warning("Rack data: '{}' overlapped what stands in the store; it is put at ({:.2f}, {:.2f}) instead of "
                         "({:.2f}, {:.2f})",
                         piece->gameObject().name, now.x, now.z, saved.x, saved.z);
        else
            Log::Error("Rack data: '{}' overlaps what stands in the store and no clear spot is left for it",
                       piece->gameObject().name);
        piece->lastValidPosition = now;
    }
}

// Removes the file only. The furniture stays in the store, and a later save writes the file again.
void RackSaveManager::ClearSavedRacks() {
    Files::DeleteFile(DataFolder::Path() / saveFileName);
}

void RackSaveManager::OnApplicationPause(bool paused) {
    if (paused && loaded_) SaveAllRacks();
}

void RackSaveManager::OnApplicationQuit() {
    if (loaded_) SaveAllRacks();
}

}  // namespace shopfloor

namespace shopfloor {
namespace {

// The furniture in a state dump: every piece with its number, where it stands and which way
// it faces (degrees about the vertical), in the order of their numbers.
platform::WorldState::Json FurnitureSection(platform::Engine& engine) {
    std::vector<const RackMovement*> pieces;
    for (const RackMovement* piece : engine.FindObjectsOfType<RackMovement>(true))
        if (!piece->gameObject().IsDestroyed()) pieces.push_back(piece);
    // Pieces with equal numbers keep the order in which they were found.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const RackMovement* a, const RackMovement* b) { return a->rackUniqueId < b->rackUniqueId; });
    auto rows = platform::WorldState::Json::array();
    // Rounds to two decimals: 1.23456 becomes 123.456, then 123, then 1.23.
    auto round2 = [](float v) { return std::round(v * 100) / 100; };
    for (const RackMovement* piece : pieces) {
        const Vector3 p = piece->gameObject().Position();
        rows.push_back({{"name", SavedName(piece->gameObject().name)},
                        {"id", piece->rackUniqueId},
                        {"position", {round2(p.x), round2(p.y), round2(p.z)}},
                        {"rotation", std::round(piece->gameObject().EulerAngles().y)}});
    }
    return rows;
}

// The registration happens while this constant is initialised, so no other code has to call it;
// the value itself is not read.
[[maybe_unused]] const bool kFurnitureReported = platform::WorldState::Add("furniture", FurnitureSection);

}  // namespace
}  // namespace shopfloor

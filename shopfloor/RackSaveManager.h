#pragma once
// The furniture standing in the store, saved to "rack_save_data.json" when the app is paused or
// closed (and whenever a piece is placed or sold) and put back at the next start: the two
// starting racks are moved to their saved pose, every other piece is made again from its
// template with its number and identity, so its shelves find their goods.
#include <map>

#include "core/SavedGame.h"
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "shopfloor/PlacedItemData.h"
#include "shopfloor/Rack.h"
#include "shopfloor/RackData.h"

namespace shopfloor {

class RackMovement;

struct RackPrefabEntry {
    std::string name;          // the piece's saved name
    std::string templateName;  // what it is made from (empty for the starting racks)
};

class RackSaveManager : public platform::Component {
public:
    static platform::Ref<RackSaveManager> Instance;
    static constexpr const char* kFileName = core::SavedGame::kRackFile;

    platform::Ref<Rack> rackInSceneWooden, rackInSceneMetal;
    std::vector<RackPrefabEntry> rackPrefabs;
    std::string saveFileName = kFileName;
    StoreBounds bounds;
    platform::Ref<platform::GameObject> parent;  // pieces made from the file go under the store

    bool SaveAllRacks();
    // True when the file was read.
    bool LoadRacks();
    void ClearSavedRacks();
    // A number no piece or fixture in the store carries yet.
    int NextRackUniqueId() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SettleOverlaps(const std::vector<RackMovement*>& pieces) const;

    std::map<std::string, std::string> prefabs_;
    bool loaded_ = false;
};

}  // namespace shopfloor

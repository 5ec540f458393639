#pragma once
// The boxes lying in the store, saved to "PlacedItems.json" with their pose and unit count in the
// frame a box comes, goes or changes its count, and when the app is paused, resumed or closed;
// made again from their templates at the next start. Once the file exists it is the
// store's list of boxes: the layout's starter boxes give way to it, so a restart neither adds
// nor loses goods.
#include <string>
#include <vector>

#include "core/SavedGame.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "shopfloor/PlacedItemData.h"
#include "shopfloor/TrackableObject.h"

namespace shopfloor {

class PlacedItemManager : public platform::Component {
public:
    static platform::Ref<PlacedItemManager> Instance;
    static constexpr const char* kFileName = core::SavedGame::kPlacedItemsFile;

    std::vector<platform::Ref<TrackableObject>> placedObjects;
    std::vector<std::string> allPlacedObjectsPrefabs;  // box templates that can be made again
    std::string saveFileName = kFileName;
    StoreBounds bounds;
    // Boxes made from the file go under this object (the store), so they wake with the floor
    // they lie on.
    platform::Ref<platform::GameObject> parent;

    void Register(TrackableObject& object);
    void Unregister(TrackableObject& object);
    bool SavePlacedItems();
    // True when the file was read (the boxes it lists stand in the store now).
    bool LoadPlacedItems();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // A box that came, went or changed its count this frame is saved in the frame's save, with
    // the shelf its units went to or came from.
    void LateUpdate() override;
    // A box's count changed or a box came or went: the boxes are saved with the event's save.
    static void BoxesChanged();
    void SaveIfChanged();

private:
    // The boxes as the file would list them, without where they lie: which there are and what
    // each holds.
    struct BoxContent {
        const platform::GameObject* box = nullptr;
        std::string name;
        int units = 0;
        bool operator==(const BoxContent&) const = default;
    };
    std::vector<BoxContent> Contents() const;
    bool loaded_ = false;
    bool checkPending_ = false;
    std::vector<BoxContent> saved_;
};

}  // namespace shopfloor

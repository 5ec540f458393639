#include "shopfloor/PlacedItemManager.h"

#include <algorithm>

#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SaveTransaction.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LayoutFiles.h"

namespace shopfloor {

using namespace platform;

Ref<PlacedItemManager> PlacedItemManager::Instance;

void PlacedItemManager::Awake() {
    if (Instance && Instance.Get() != this) {
        Log::Warning("PlacedItemManager: a second one removes itself");
        engine().Destroy(this);
        return;
    }
    Instance = this;
}

void PlacedItemManager::OnDestroy() {
    // A duplicate that removed itself in Awake also ends here, and it must not clear the reference
    // to the manager that stays.
    if (Instance.Get() == this) Instance.Reset();
}

void PlacedItemManager::Start() {
    LoadPlacedItems();
}

void PlacedItemManager::Register(TrackableObject& object) {
    for (const auto& known : placedObjects)
        if (known.Get() == &object) return;
    placedObjects.emplace_back(&object);
}

void PlacedItemManager::Unregister(TrackableObject& object) {
    // References whose object is gone are swept out along with the one asked for.
    std::erase_if(placedObjects, [&](const Ref<TrackableObject>& o) { return !o || o.Get() == &object; });
}

namespace {

// A box the store still has: not destroyed and not on its way into the trash can.
bool Kept(const Ref<TrackableObject>& object) {
    if (!object || object->gameObject().IsDestroyed()) return false;
    const auto* box = object->gameObject().GetComponent<InteractableObject>();
    return !box || !box->Trashing();
}

}  // namespace

std::vector<PlacedItemManager::BoxContent> PlacedItemManager::Contents() const {
    std::vector<BoxContent> contents;
    contents.reserve(placedObjects.size());
    for (const auto& object : placedObjects) {
        if (!Kept(object)) continue;
        const GameObject& o = object->gameObject();
        contents.push_back({&o, object->savedName.empty() ? o.name : object->savedName,
                            object->objectCountinBox ? object->objectCountinBox->itemCount : 0});
    }
    return contents;
}

void PlacedItemManager::LateUpdate() {
    // Boxes also come and go without a count changing (a delivery, the trash can).
    BoxesChanged();
}

void PlacedItemManager::BoxesChanged() {
    PlacedItemManager* manager = Instance.Get();
    if (!manager || !manager->loaded_ || manager->checkPending_) return;
    manager->checkPending_ = true;
    // Units leave boxes and boxes go into the trash through the interface, after the components'
    // updates: the boxes are looked at once the event is over, and saved in its save.
    platform::SaveTransaction::BeforeCommit([ref = Ref<PlacedItemManager>(manager)] {
        if (ref) ref->SaveIfChanged();
    });
}

void PlacedItemManager::SaveIfChanged() {
    checkPending_ = false;
    // A box recounts its units in its own update: a unit taken since is counted here.
    for (const auto& object : placedObjects)
        if (Kept(object) && object->objectCountinBox) object->objectCountinBox->Recount();
    if (Contents() != saved_) SavePlacedItems();
}

bool PlacedItemManager::SavePlacedItems() {
    // Boxes made while switched off never announced themselves; they lie in the store all the same.
    for (TrackableObject* object : engine().FindObjectsOfType<TrackableObject>(true))
        if (!object->IsDestroyed() && !object->gameObject().IsDestroyed()) Register(*object);
    saved_ = Contents();
    PlacedItemsFile file;
    for (const auto& object : placedObjects) {
        if (!Kept(object)) continue;
        GameObject& o = object->gameObject();
        PlacedItemData item;
        item.prefabName = SavedName(object->savedName.empty() ? o.name : object->savedName);
        item.position = ToData(object->savedPosition.value_or(o.Position()));
        item.rotation = ToData(o.Rotation());
        item.itemCount = object->objectCountinBox ? object->objectCountinBox->itemCount : 0;
        file.items.push_back(std::move(item));
    }
    return WriteLayoutFile(saveFileName, file, "Failed to save placed items");
}

bool PlacedItemManager::LoadPlacedItems() {
    loaded_ = true;
    auto file = ReadLayoutFile<PlacedItemsFile>(saveFileName, "items", "Failed to load placed items");
    if (!file) return false;
    // The file lists every box the store had: the ones the scene was built with give way to it.
    for (TrackableObject* object : engine().FindObjectsOfType<TrackableObject>(true)) {
        Unregister(*object);
        engine().Destroy(&object->gameObject());
    }
    for (const PlacedItemData& item : file->items) {
        const bool known = std::find(allPlacedObjectsPrefabs.begin(), allPlacedObjectsPrefabs.end(),
                                     item.prefabName) != allPlacedObjectsPrefabs.end();
        if (!known || !engine().HasTemplate(item.prefabName)) {
            Log::Error("Prefab not found: {}", item.prefabName);
            continue;
        }
        bool moved = false;
        const Vector3 position = FromData(item.position, bounds, &moved);
        if (moved)
            Log::Error("Failed to load placed items: {} lay outside the store; it is put back inside",
                       item.prefabName);
        GameObject* made = engine().Instantiate(item.prefabName, position, FromData(item.rotation), parent.Get());
        auto* tracked = made ? made->GetComponent<TrackableObject>() : nullptr;
        if (!tracked) {
            Log::Error("Prefab not found: {}", item.prefabName);
            if (made) engine().Destroy(made);
            continue;
        }
        made->name = item.prefabName;
        if (auto* box = made->GetComponent<InteractableObject>()) box->delivered = box->uniqueKey.empty();
        tracked->savedName = item.prefabName;
        if (ObjectCountinBox* goods = tracked->objectCountinBox.Get()) {
            const int count = std::clamp(item.itemCount, 0, std::max(0, goods->maxCount));
            if (count != item.itemCount)
                Log::Error("Failed to load placed items: {} held {} units; it holds {}", item.prefabName,
                           item.itemCount, count);
            goods->itemCount = count;
        }
        Register(*tracked);
    }
    saved_ = Contents();
    return true;
}

void PlacedItemManager::OnApplicationPause(bool /*paused*/) {
    if (loaded_) SavePlacedItems();
}

void PlacedItemManager::OnApplicationQuit() {
    // A quit before the file was read would overwrite it with the layout's boxes.
    if (loaded_) SavePlacedItems();
}

}  // namespace shopfloor

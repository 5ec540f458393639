#include "services/GuardsBuilder.h"

#include "platform/TouchButton.h"
#include "platform/UiTable.h"
#include "services/DebugHandler.h"
#include "services/DebugManager.h"
#include "services/FPSDropHandler.h"
#include "services/MemoryManager.h"
#include "startup/SceneContext.h"

namespace services {

using namespace platform;

namespace {

// Decoration outside the store, drawn and tested for labels every frame, and missed by nobody
// while the game struggles.
constexpr const char* kHeavyObjects[] = {"EntranceAwning", "ShopSign"};

// Unseen, over the corner of the view: only a finger that knows it is there holds it.
const UiRow kDebugSpot[] = {
    UiRow::Panel("DebugArea", {-900, 480, 120, 120}, Color::Clear()),
};

}  // namespace

void GuardsBuilder::Build(startup::SceneContext& scene) {
    GameObject& object = scene.engine.CreateObject("Guards");
    auto& frameRate = object.AddComponent<FPSDropHandler>();
    const Ref<GameObject> store(scene.store.root);
    for (const char* name : kHeavyObjects)
        if (GameObject* heavy = scene.Find(store, name, "Guards")) frameRate.targetObject.emplace_back(heavy);
    object.AddComponent<MemoryManager>();
    auto& debug = object.AddComponent<DebugManager>();
    debug.HoldDuration = kHoldSeconds;
    debug.releaseSilencesLog = false;

    GameObject* touch = scene.Need(scene.canvases.touch, "touch canvas", "Guards");
    if (!touch) return;
    UiPanel built = UiTable::Build(*touch, kDebugSpot);
    if (GameObject* spot = built.Element("DebugArea")) {
        spot->AddComponent<TouchButton>();
        spot->AddComponent<DebugHandler>()._debugManager = &debug;
    }
}

}  // namespace services

/*
 * Creates the guard, then builds its hidden notice on the heads-up canvas and binds it to
 * saveFailedNotice, through which the guard shows and hides it.
 */
#include "core/SaveGuardBuilder.h"

#include "core/SaveGuard.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;

namespace {

const UiRow kNotice[] = {
    // A notice, in the notices' place, clear of every control.
    UiRow::Label("SaveFailedNotice", presentation::kNoticeHint.box, "Saving failed: the store is closed until it works",
                 32, {1, 0.3f, 0.3f, 1})
        .Backed(presentation::kNoticeBacking)
        .NoRaycast()
        .InPlace(presentation::kNoticeHint.place)
        .Hidden(),
};

}  // namespace

void SaveGuardBuilder::Build(startup::SceneContext& scene) {
    // Made before the canvas is looked up, so a scene without one still has a guard that closes
    // the store; ShowBlocked then skips the unset notice.
    auto& guard = scene.engine.CreateObject("SaveGuard").AddComponent<SaveGuard>();
    GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", "SaveGuard");
    if (!hud) return;
    UiTable::Build(*hud, kNotice, {}, {{"SaveFailedNotice", &guard.saveFailedNotice}});
}

}  // namespace core

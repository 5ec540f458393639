/*
 * Creates the ad manager's object unless one is already published, so building another scene adds
 * none.
 */
#include "rewards/AdsManagerBuilder.h"

#include "rewards/AdsManager.h"
#include "startup/SceneContext.h"

namespace rewards {

void AdsManagerBuilder::Build(startup::SceneContext& scene) {
    if (AdsManager::Instance) return;
    scene.engine.CreateObject("AdsManager").AddComponent<AdsManager>();
}

}  // namespace rewards

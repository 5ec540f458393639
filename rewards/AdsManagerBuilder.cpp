/*
 * Hands the scene the ad manager that is already alive, and creates its object only when there is
 * none.
 */
#include "rewards/AdsManagerBuilder.h"

#include "rewards/AdsManager.h"
#include "startup/SceneContext.h"

namespace rewards {

void AdsManagerBuilder::Build(startup::SceneContext& scene) {
    scene.ads = AdsManager::Instance ? AdsManager::Instance.Get()
                                     : &scene.engine.CreateObject("AdsManager").AddComponent<AdsManager>();
}

}  // namespace rewards

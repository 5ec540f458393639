#include "core/GameManagerBuilder.h"

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "services/InAppReviewManager.h"
#include "startup/SceneContext.h"

namespace core {

void GameManagerBuilder::Build(startup::SceneContext& scene) {
    platform::GameObject& object = scene.engine.CreateObject("GameManager");
    auto& gm = object.AddComponent<GameManager>();
    // Authored prices; each shelf takes a product's stored price when it loads, which is after
    // the first run's reset has cleared any old one.
    gm.itemData = scene.content.catalogue.products;
    gm.levelData = scene.content.levels;
    gm.currencyManager = scene.Need(scene.currency, "currency manager", "GameManager");
    gm.inAppReviewManager = &object.AddComponent<services::InAppReviewManager>();
    scene.game = &gm;
}

}  // namespace core

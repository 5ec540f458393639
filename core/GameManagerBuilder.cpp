#include "core/GameManagerBuilder.h"

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "services/InAppReviewManager.h"
#include "shopfloor/ShelfDetails.h"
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
    // Any row standing in the store counts, furniture bought later included.
    gm.shelfOfKindInShop = [](ItemRacktype kind) {
        for (const auto* shelf : platform::Engine::Get().FindObjectsOfType<shopfloor::ShelfDetails>(true))
            if (!shelf->iscart && shelf->itemRackType == kind) return true;
        return false;
    };
    scene.game = &gm;
}

}  // namespace core

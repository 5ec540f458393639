/*
 * Registers the data template before creating the loader, whose Awake instantiates it. The lambda
 * keeps its own copy of the content handle.
 */
#include "core/GameLoaderBuilder.h"

#include "core/CatalogueAsset.h"
#include "core/GameLaoder.h"
#include "startup/SceneContext.h"

namespace core {

void GameLoaderBuilder::Build(startup::SceneContext& scene) {
    scene.engine.RegisterTemplate("AllData", [content = scene.source.game](platform::GameObject& root) {
        root.AddComponent<CatalogueAsset>().content = content;
    });
    scene.engine.CreateObject("GameLoader").AddComponent<GameLaoder>();
}

}  // namespace core

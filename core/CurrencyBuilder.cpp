/*
 * Creates the object holding the currency manager and leaves its address in the scene context.
 */
#include "core/CurrencyBuilder.h"

#include "core/CurrencyManager.h"
#include "startup/SceneContext.h"

namespace core {

void CurrencyBuilder::Build(startup::SceneContext& scene) {
    scene.currency = &scene.engine.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
}

}  // namespace core

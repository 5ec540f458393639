/*
 * Instantiates the named template, which must be registered before this object awakes.
 */
#include "core/GameLaoder.h"

#include "platform/Engine.h"

namespace core {

void GameLaoder::Awake() {
    engine().Instantiate(AllData);
}

}  // namespace core

/*
 * Keeps each enabled light on the shared live list, which the two lookups read filtered by the
 * current engine or whole.
 */
#include "platform/Light.h"

#include "platform/Engine.h"
#include "platform/LiveList.h"

namespace platform {

std::vector<Light*> Light::AllLive() {
    return LiveList<Light>::OfEngine(Engine::Current());
}

const std::vector<Light*>& Light::LiveInAllEngines() {
    return LiveList<Light>::Items();
}

void Light::OnEnable() {
    LiveList<Light>::Add(this);
}
void Light::OnDisable() {
    LiveList<Light>::Remove(this);
}

}  // namespace platform

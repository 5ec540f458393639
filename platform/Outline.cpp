/*
 * Limits the drawn width and keeps each outline in the shared LiveList from OnEnable to OnDisable,
 * which is where both static queries look.
 */
#include "platform/Outline.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/LiveList.h"

namespace platform {

float Outline::DrawnWidth() const {
    if (!std::isfinite(width) || width <= 0) return 0;
    // A width of 50 is drawn as 32.
    return std::min(width, kMaxWidth);
}

std::vector<Outline*> Outline::AllLive() {
    return LiveList<Outline>::OfEngine(Engine::Current());
}

const std::vector<Outline*>& Outline::LiveInAllEngines() {
    return LiveList<Outline>::Items();
}

void Outline::OnEnable() {
    LiveList<Outline>::Add(this);
}
void Outline::OnDisable() {
    LiveList<Outline>::Remove(this);
}

}  // namespace platform

/*
 * Stamps hints from one rising counter as they are enabled, then compares stamps per place to find
 * those that wait.
 */
#include "platform/HintPlace.h"

#include <map>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

void HintPlace::OnEnable() {
    shownAt_ = ++shown_;
}

std::unordered_set<const GameObject*> HintPlace::Waiting(const Engine& engine) {
    std::map<std::string, const HintPlace*> last;
    std::unordered_set<const GameObject*> waiting;
    const std::vector<HintPlace*> shown = engine.FindObjectsOfType<HintPlace>();
    for (const HintPlace* hint : shown) {
        if (!hint->enabled()) continue;
        const HintPlace*& holder = last[hint->place];
        if (!holder || hint->shownAt_ > holder->shownAt_) holder = hint;
    }
    // Needs its own pass, since a later hint can still take the place: stamps 3, 7, 5 leave 3 and
    // 5 waiting.
    for (const HintPlace* hint : shown)
        if (hint->enabled() && last[hint->place] != hint) waiting.insert(&hint->gameObject());
    return waiting;
}

}  // namespace platform

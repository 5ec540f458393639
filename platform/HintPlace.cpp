#include "platform/HintPlace.h"

#include <map>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

void HintPlace::OnEnable() {
    shownAt_ = ++shown_;
}

std::unordered_set<const GameObject*> HintPlace::Waiting(const Engine& engine) {
    std::map<std::string, const HintPlace*> first;
    std::unordered_set<const GameObject*> waiting;
    const std::vector<HintPlace*> shown = engine.FindObjectsOfType<HintPlace>();
    for (const HintPlace* hint : shown) {
        if (!hint->enabled()) continue;
        const HintPlace*& holder = first[hint->place];
        if (!holder || hint->shownAt_ < holder->shownAt_) holder = hint;
    }
    for (const HintPlace* hint : shown)
        if (hint->enabled() && first[hint->place] != hint) waiting.insert(&hint->gameObject());
    return waiting;
}

}  // namespace platform

#pragma once
// A hint's place on the screen, shared with the other hints of its kind (what the crosshair
// rests on, a passing notice, the guide's next step). Of the hints of one place that are shown,
// only the one shown last is drawn: it is the news, and a hint its code forgot to hide cannot
// stand over the current one. The others wait behind it, still shown for the code that showed
// them, and the latest of them is drawn again once it goes. So hints never pile up over each
// other, whichever parts of the game show them at once.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/Component.h"

namespace platform {

class Engine;
class GameObject;

class HintPlace : public Component {
public:
    explicit HintPlace(std::string place_ = {}) : place(std::move(place_)) {}

    std::string place;

    void OnEnable() override;
    // The shown hints that wait behind a later one of their place.
    static std::unordered_set<const GameObject*> Waiting(const Engine& engine);

private:
    uint64_t shownAt_ = 0;
    static inline uint64_t shown_ = 0;
};

}  // namespace platform

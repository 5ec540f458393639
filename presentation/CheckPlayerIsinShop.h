#pragma once
// The trigger on the player's side of the shop entrance: the street ambience plays while the
// player is outside the store, and stops inside and once the working day is over.
#include <functional>
#include <string>

#include "platform/Component.h"

namespace presentation {

class CheckPlayerIsinShop : public platform::Component {
public:
    // What the day clock shows. Until the clock is built the scene may leave these unset: the
    // day then never counts as over.
    std::function<bool()> dayOut;
    std::function<std::string()> timerText;
    std::function<std::string()> amPmText;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    bool DayIsOver() const;
    static void SetAmbience(bool on);
};

}  // namespace presentation

#pragma once
// The trigger on the player's side of the shop entrance: the street ambience plays while the
// player is outside the store, and stops inside and once the working day is over.
#include "platform/Component.h"

namespace presentation {

class CheckPlayerIsinShop : public platform::Component {
public:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    bool DayIsOver() const;
    static void SetAmbience(bool on);
};

}  // namespace presentation

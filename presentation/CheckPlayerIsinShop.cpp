/*
 * Switches the ambience on trigger contact with objects tagged "Gate": contact silences it, and
 * leaving restores it unless the day is over.
 */
#include "presentation/CheckPlayerIsinShop.h"

#include "day/StoreClock.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "presentation/SoundManager.h"

namespace presentation {

using namespace platform;

namespace {
bool IsGate(const Collider& other) {
    return other.gameObject().tag == "Gate";
}
}  // namespace

void CheckPlayerIsinShop::SetAmbience(bool on) {
    SoundManager* sound = SoundManager::instance.Get();
    if (!sound || !sound->ambiues) return;
    sound->ambiues->SetEnabled(on);
}

bool CheckPlayerIsinShop::DayIsOver() const {
    // Without a day clock the day never counts as over.
    const day::StoreClock* clock = day::StoreClock::Find();
    if (!clock) return false;
    // The text match is exact, so 9:00 PM counts even while DayOut is still false, but "9:01"
    // depends on DayOut alone.
    return clock->DayOut() || (clock->TimerText() == "9:00" && clock->AmPmText() == "PM");
}

void CheckPlayerIsinShop::OnTriggerEnter(Collider& other) {
    if (IsGate(other)) SetAmbience(false);
}

void CheckPlayerIsinShop::OnTriggerStay(Collider& other) {
    // Repeated during contact, so ambience switched on elsewhere meanwhile is silenced again.
    if (IsGate(other)) SetAmbience(false);
}

void CheckPlayerIsinShop::OnTriggerExit(Collider& other) {
    if (IsGate(other)) SetAmbience(!DayIsOver());
}

}  // namespace presentation

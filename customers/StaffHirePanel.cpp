/*
 * Decides which rows of the staff window show and passes hire clicks on. A role is on offer when
 * the shop level, its stored unlock flag and its manager or worker are all there, and nobody is on
 * duty yet. The hire methods repeat those checks, since things may have changed after the last
 * Update. Payment is left to the checkout manager or the restocker, which get the energy-or-cash
 * choice.
 */
#include "customers/StaffHirePanel.h"

#include "core/GameManager.h"
#include "core/StoredValue.h"
#include "customers/Cashier.h"
#include "customers/CheckoutManager.h"
#include "customers/Restocker.h"
#include "platform/Engine.h"
#include "platform/UiFactory.h"

namespace customers {

using platform::UiFactory;

namespace {

// Without a game manager no level counts as reached, so nothing is offered.
bool LevelAllows(int level) {
    const core::GameManager* game = core::GameManager::Instance.Get();
    return game && game->shopLevelNo >= level;
}

}  // namespace

bool StaffHirePanel::CashierAvailable() {
    return LevelAllows(core::GameManager::kCashierLevel) && core::StoredValue::Bool(Cashier::kUnlockedKey) &&
           CheckoutManager::Instance;
}

// One flag covers both cashiers: while either is at the counter, neither can be hired.
bool StaffHirePanel::CashierOnDuty() {
    const CheckoutManager* checkout = CheckoutManager::Instance.Get();
    return checkout && checkout->isCashierInCounter;
}

void StaffHirePanel::HireCashier(bool energy) {
    if (!CashierAvailable() || CashierOnDuty()) return;
    if (CheckoutManager* checkout = CheckoutManager::Instance.Get()) checkout->WatchVideoCahier(energy);
}

bool StaffHirePanel::RestockerAvailable() {
    return LevelAllows(core::GameManager::kRestockerLevel) && core::StoredValue::Bool(Restocker::kUnlockedKey) &&
           Restocker::Instance;
}

bool StaffHirePanel::RestockerOnDuty() {
    const Restocker* restocker = Restocker::Instance.Get();
    return restocker && restocker->isHierd;
}

void StaffHirePanel::HireRestocker(bool energy) {
    if (!RestockerAvailable() || RestockerOnDuty()) return;
    // RestockerAvailable has just checked Instance, so it can be used here directly.
    Restocker::Instance->WatchVideorESTOCKER(energy);
}

void StaffHirePanel::Update() {
    const bool restockerWorks = RestockerOnDuty();
    // Being on duty rules out the offer, so the label and the buttons never show together; below
    // the needed level, with nobody hired, neither shows.
    const bool restockerOffered = RestockerAvailable() && !restockerWorks;
    UiFactory::Show(hireRestockerEnergyBtn, restockerOffered);
    UiFactory::Show(hireRestockerCashBtn, restockerOffered);
    UiFactory::Show(restockerOnDuty, restockerWorks);
    const bool onDuty = CashierOnDuty();
    const bool offered = CashierAvailable() && !onDuty;
    UiFactory::Show(hireCashierEnergyBtn, offered);
    UiFactory::Show(hireCashierCashBtn, offered);
    UiFactory::Show(cashierOnDuty, onDuty);
}

}  // namespace customers

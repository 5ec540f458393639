#pragma once
// The hire buttons of the staff window: once a member of staff is unlocked (and the shop level
// allows it) the player hires it for the day, for energy or cash, from here; while it works the
// window says it is on duty instead. The buttons follow the state every frame the window shows.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace customers {

class StaffHirePanel : public platform::Component {
public:
    template <typename T>
    using Ref = platform::Ref<T>;

    Ref<platform::GameObject> hireCashierEnergyBtn, hireCashierCashBtn, cashierOnDuty;
    Ref<platform::GameObject> hireRestockerEnergyBtn, hireRestockerCashBtn, restockerOnDuty;

    static bool CashierAvailable();  // unlocked, and the shop level allows it
    static bool CashierOnDuty();
    void HireCashier(bool energy);
    static bool RestockerAvailable();
    static bool RestockerOnDuty();
    void HireRestocker(bool energy);

    void Update() override;
};

}  // namespace customers

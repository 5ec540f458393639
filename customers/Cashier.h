#pragma once
// A cashier the player can hire for the day: it walks from its home spot to the counter and
// serves every customer there on its own (the checkout's serving routine scans, takes the
// payment and completes the sale), so the player can do other work. The store has two, a man
// and a woman; hiring one hides the other. The hire lasts until the next working day starts and
// survives a restart within its day.
#include <string>

#include "customers/HireableStaff.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/NavMeshAgent.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace customers {

class Cashier : public HireableStaff {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    static constexpr float kHiredSpeed = 2;
    static constexpr float kArrivedDistance = 0.01f;
    static constexpr float kStartDelay = 2;
    static constexpr float kFirstServingDelay = 2;

    platform::Vector3 checkOutCounterPosition;
    float checkOutCounterYaw = 0;  // the way it faces while it serves
    bool isHierd = false;
    Ref<platform::NavMeshAgent> navMeshAgent;
    Ref<platform::GameObject> particles;      // shown while it can be hired
    Ref<platform::GameObject> otherCashier;  // hidden while this one is hired
    bool isback = false;
    bool isMale = true;
    platform::Vector3 position;
    platform::Quaternion quaternion;
    bool isReached = false;
    bool istrue = false;

    bool Hired() const override { return isHierd; }
    bool Male() const override { return isMale; }

    // The hire of the day, kept in the settings store: which cashier, the day it is for, how it
    // was paid. A restart within that day finds its cashier on duty again.
    static constexpr const char* kHireKey = "cashierHire";
    static constexpr const char* kHireDayKey = "cashierHireDay";
    static constexpr const char* kHirePaidKey = "cashierHirePaid";
    static constexpr const char* kUnlockedKey = "cashierUnlocked";

    // Starts the day's service: it walks to the counter.
    void HireCashier();
    // Keeps the hire for today ("energy", "cash" or "video"), before HireCashier.
    void Book(const char* paidWith);
    // Sent away at the start of a day: back at its home pose, hireable again.
    void Dismiss();
    // Starts the first serving after its arrival, once.
    void collectobject();
    // What it is doing, for the state dump: "home", "walking" or "serving".
    std::string State() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    platform::Routine StartUp();
    platform::Routine FirstServing();
    bool homeTaken_ = false;
};

}  // namespace customers

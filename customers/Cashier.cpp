/*
 * Runs a cashier's working day as a small state machine. Book stores the hire and HireCashier sets
 * the cashier walking; Update notices the arrival and, if there is work at the counter, has
 * collectobject start the first serving. Dismiss ends the hire and puts the cashier back at its
 * home pose. StartUp picks the stored hire up again after a restart. The flags isHierd, isReached,
 * isback and istrue carry the state between these calls, so a change to one of them has to be
 * checked against Update.
 */
#include "customers/Cashier.h"

#include "core/GameManager.h"
#include "customers/CheckoutManager.h"
#include "day/TimerScript.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiFactory.h"
#include "rewards/AdsManager.h"
#include "shopfloor/LevelManager.h"

namespace customers {

using platform::Log;
using platform::Prefs;
using platform::UiFactory;

namespace {

constexpr float kArrived = 0.1f;  // an agent stops within this of its spot

int DayNow() {
    return Prefs::Current().GetInt(day::TimerScript::kDayCountKey);
}

}  // namespace

void Cashier::Awake() {
    if (!navMeshAgent) navMeshAgent = gameObject().GetComponent<platform::NavMeshAgent>();
}

void Cashier::Start() {
    StartRoutine(StartUp());
}

platform::Routine Cashier::StartUp() {
    co_await platform::WaitSeconds(kStartDelay);
    // A hire made during the start delay has already recorded the home pose and set the cashier
    // moving. Taking the pose again here would store a spot on the way to the counter.
    if (!homeTaken_) {
        position = gameObject().Position();
        quaternion = gameObject().Rotation();
        homeTaken_ = true;
    }
    // The hire of today comes back after a restart; one of an earlier day has ended.
    Prefs& prefs = Prefs::Current();
    // The object's name tells whose record it is, so a cashier restores or erases only its own.
    if (prefs.GetString(kHireKey) == gameObject().name && !isHierd) {
        // A record without a day reads as -1, so it does not pass for a hire of day 0.
        if (prefs.GetInt(kHireDayKey, -1) == DayNow()) {
            Log::Info("Cashier {} is still on duty today", gameObject().name);
            HireCashier();
        } else {
            for (const char* key : {kHireKey, kHireDayKey, kHirePaidKey}) prefs.DeleteKey(key);
        }
    }
    // HireCashier switches the agent on again when the cashier has to walk.
    if (!isHierd && navMeshAgent) navMeshAgent->SetEnabled(false);
    const core::GameManager* game = core::GameManager::Instance.Get();
    const int level = game ? game->shopLevelNo : prefs.GetInt("shopLevel");
    if (level >= 1)
        gameObject().SetActive(true);
    else if (prefs.GetInt("StartGame") == 0 && !isHierd)
        gameObject().SetActive(false);
}

void Cashier::Book(const char* paidWith) {
    Prefs& prefs = Prefs::Current();
    prefs.SetString(kHireKey, gameObject().name);
    prefs.SetInt(kHireDayKey, DayNow());
    prefs.SetString(kHirePaidKey, paidWith);
    prefs.Flush();
}

// Leaves the settings store alone, which lets StartUp call it for a hire that is already booked.
void Cashier::HireCashier() {
    if (!homeTaken_) {
        position = gameObject().Position();
        quaternion = gameObject().Rotation();
        homeTaken_ = true;
    }
    istrue = false;
    rewards::AdsManager::LogEventIfRunning("Cashier_Hierd");
    UiFactory::Show(otherCashier, false);
    // While isback is set, Update puts the cashier back at home each frame, so it must be cleared
    // before the walk.
    isback = false;
    if (navMeshAgent) navMeshAgent->speed = kHiredSpeed;
    UiFactory::Show(particles, false);
    if (CheckoutManager* checkout = CheckoutManager::Instance.Get()) {
        checkout->hiredCashier = this;
        checkout->isCashierInCounter = true;
    }
    // The interstitial countdown starts its interval again; whether it runs follows its holds.
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->RewindCountdown();
    isHierd = true;
    isReached = false;
    gameObject().SetActive(true);
    // An agent that was switched off at home is placed where the object stands before it is given
    // a destination.
    if (navMeshAgent && !navMeshAgent->enabled()) {
        navMeshAgent->SetEnabled(true);
        navMeshAgent->Warp(gameObject().Position());
    }
    if (!navMeshAgent || !navMeshAgent->SetDestination(checkOutCounterPosition)) {
        // No walkable way to the counter: it takes its place there at once.
        gameObject().SetPosition(checkOutCounterPosition);
        if (navMeshAgent) navMeshAgent->Warp(checkOutCounterPosition);
    }
    Log::Info("Cashier {} is hired for the day and walks to the counter", gameObject().name);
}

void Cashier::Dismiss() {
    const bool wasHired = isHierd;
    isback = true;
    isReached = false;
    isHierd = false;
    istrue = false;
    UiFactory::Show(particles, true);
    UiFactory::Show(otherCashier, true);
    if (navMeshAgent && navMeshAgent->IsOnNavMesh()) navMeshAgent->ResetPath();
    if (homeTaken_) {
        gameObject().SetPosition(position);
        gameObject().SetRotation(quaternion);
    }
    // At home it stands aside: the customers' crowd does not steer round it.
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    Prefs& prefs = Prefs::Current();
    // Dismissing one cashier leaves a record that names the other in place.
    if (prefs.GetString(kHireKey) == gameObject().name)
        for (const char* key : {kHireKey, kHireDayKey, kHirePaidKey}) prefs.DeleteKey(key);
    if (wasHired) Log::Info("Cashier {} goes home at the start of the day", gameObject().name);
    // From shop level 1 both cashiers stand ready to be hired again.
    const core::GameManager* game = core::GameManager::Instance.Get();
    if (game && game->shopLevelNo >= 1) gameObject().SetActive(true);
}

// Runs once per hire: istrue blocks a second call until HireCashier or Dismiss clears it.
void Cashier::collectobject() {
    if (istrue) return;
    istrue = true;
    StartRoutine(FirstServing());
}

platform::Routine Cashier::FirstServing() {
    co_await platform::WaitSeconds(kFirstServingDelay);
    if (CheckoutManager* checkout = CheckoutManager::Instance.Get()) checkout->StartCashierServing();
}

std::string Cashier::State() const {
    if (!isHierd) return "home";
    return isReached ? "serving" : "walking";
}

void Cashier::Update() {
    if (isback && homeTaken_) {
        gameObject().SetPosition(position);
        gameObject().SetRotation(quaternion);
    }
    if (!isHierd) return;
    const auto* lm = shopfloor::LevelManager::Instance.Get();
    // The arrival step waits as long as inCheckout is set, even if the cashier already stands at
    // the counter.
    if (lm && lm->inCheckout) return;
    platform::NavMeshAgent* agent = navMeshAgent.Get();
    // A pending path counts as walking, since a new request may not have a path yet and would
    // otherwise look like an arrival. An agent with no path, such as one placed at the counter
    // directly, counts as arrived.
    if (agent && agent->IsOnNavMesh() &&
        (agent->PathPending() || (agent->HasPath() && agent->RemainingDistance() > kArrived)))
        return;
    if (!isReached) {
        isReached = true;
        const CheckoutManager* checkout = CheckoutManager::Instance.Get();
        // At an empty counter no serving is started from here.
        if (checkout && (checkout->itemsInTray > 0 || checkout->npc)) collectobject();
        Log::Info("Cashier {} is at the counter", gameObject().name);
    }
    // From arrival on, the facing is set here each frame, so the agent must not turn the cashier
    // as well.
    if (agent) agent->updateRotation = false;
    gameObject().SetRotation(platform::Quaternion::Euler(0, checkOutCounterYaw, 0));
}

}  // namespace customers

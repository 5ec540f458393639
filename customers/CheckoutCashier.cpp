// The hired cashier at the checkout: its hire for energy or cash, its dismissal at a day's
// start, and the serving routine it works each customer through. A sale made by the cashier
// goes through the same commit as the player's (cash, income, profit, units sold, served
// count); it gives no change, so nothing is ever added to the day's other costs.
#include "core/SaveGuard.h"
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/StoredValue.h"
#include "customers/Cashier.h"
#include "customers/CheckoutManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UiFactory.h"
#include "rewards/AdsManager.h"
#include "shopfloor/LevelManager.h"

namespace customers {

using namespace platform;

namespace {

constexpr float kStep = 1;  // seconds between the cashier's moves: a scan, the payment, the bag

Cashier* FirstFreeCashier(Engine& engine) {
    for (Cashier* cashier : engine.FindObjectsOfType<Cashier>())
        if (!cashier->isHierd) return cashier;
    return nullptr;
}

}  // namespace

void CheckoutManager::WatchVideoCahier(bool isenergy) {
    for (const Cashier* cashier : gameObject().engine().FindObjectsOfType<Cashier>())
        if (cashier->isHierd) {
            Log::Info("A cashier is already on duty; nothing is charged");
            return;
        }
    if (!core::StoredValue::Bool(Cashier::kUnlockedKey)) {
        Log::Info("Cashiers are not unlocked yet; nobody is hired");
        return;
    }
    if (!hiredCashier) hiredCashier = FirstFreeCashier(gameObject().engine());
    Cashier* cashier = hiredCashier.Get();
    auto* currency = core::Reach(core::CurrencyManager::Instance, "currency");
    core::GameManager* game = core::GameManager::Instance.Get();
    if (!cashier || !currency) {
        Log::Warning("No cashier is there to hire");
        return;
    }
    if (isenergy) {
        rewards::AdsManager::LogEventIfRunning("Cashier_Hiring_with_Energy");
        if (currency->energyTotal < kCashierEnergy) {
            if (game) UiFactory::Show(game->energyOfferPanel, true);
            return;
        }
        currency->DecreaseEnergy(kCashierEnergy);
    } else {
        rewards::AdsManager::LogEventIfRunning("Cashier_Hiring_with_CASH");
        if (!currency->CanAfford(kCashierCash)) {
            if (game) UiFactory::Show(game->cashOfferPanel, true);
            return;
        }
        currency->MinusCash(kCashierCash);
    }
    cashier->Book(isenergy ? "energy" : "cash");
    cashier->HireCashier();
}

void CheckoutManager::DismissCashier() {
    for (Cashier* cashier : gameObject().engine().FindObjectsOfType<Cashier>(true)) cashier->Dismiss();
    isCashierInCounter = false;
    hiredCashier = nullptr;
}

void CheckoutManager::StartCashierServing() {
    const Cashier* cashier = hiredCashier.Get();
    CounterCustomer* customer = npc.Get();
    // One serving per customer: the customer that begins its checkout while the cashier walks
    // in is served once, by whichever of the two starts it first.
    if (!isCashierInCounter || !cashier || !cashier->isReached || !customer || cashierCustomer_.Get() == customer)
        return;
    cashierCustomer_ = customer;
    StartRoutine(WaitForCollectObjectsByCashier(customer));
}

Routine CheckoutManager::WaitForCollectObjectsByCashier(Ref<CounterCustomer> customer) {
    auto stillHere = [this, customer] { return customer && npc.Get() == customer.Get() && isCashierInCounter; };
    UiFactory::Show(firstScrennofCheckoutTable, true);
    co_await WaitSeconds(2);
    // Every unit is scanned, those still waiting for a free slot on the counter included: a
    // scan frees a slot and the next waiting unit is laid out in it.
    while (stillHere() && itemsInTray > 0) {
        if (itemsInCounter.empty() || isCollecting) {
            co_await NextFrame();
            continue;
        }
        if (GameObject* item = itemsInCounter.front().Get()) CollectObject(*item);
        co_await WaitSeconds(kStep);
    }
    co_await WaitSeconds(kStep);
    // The payment is taken once the customer holds out its note or card.
    co_await WaitUntil([&] { return !stillHere() || offered_; });
    if (!stillHere()) {
        cashierCustomer_ = nullptr;
        co_return;
    }
    customer->SetHandMoney(false);
    UiFactory::Show(offeredCash, false);
    UiFactory::Show(offeredCard, false);
    co_await WaitSeconds(kStep);
    if (!stillHere()) {
        cashierCustomer_ = nullptr;
        co_return;
    }
    customer->PlayState(customer->Male() ? "reaction_normal_receiving_0" : "NPC_girl_goodbye");
    co_await WaitSeconds(kStep);
    // The cashier takes no money that could not be saved; the customer waits for it.
    co_await WaitUntil([&] { return !stillHere() || !core::SaveGuard::Refuses(); });
    if (!stillHere()) {
        cashierCustomer_ = nullptr;
        co_return;
    }
    CommitSale(0);
    co_await WaitSeconds(kStep);
    ClearBill();
    co_await WaitSeconds(kStep);
    AfterPaymentSuccess();
    UiFactory::Show(firstScrennofCheckoutTable, false);
    cashierCustomer_ = nullptr;
    if (customer) customer->ShowBagInHand();
}

}  // namespace customers

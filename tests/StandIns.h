/*
 * Lets a test steer the parts of the game that shop code asks about, and see what that code asked
 * them to do. The defaults describe a quiet shop: closed, nobody inside, no tutorial running,
 * cotton candy unlocked with three bottles. Most methods only return a field or record the call,
 * so a test must change the answers itself when a call should have consequences.
 */
#pragma once
// Stand-ins for parts of the game that are not built yet, for tests of the parts that ask them.
// Each answers from public fields and records what it was told; add one to a scene object and
// it publishes itself when it wakes, as the real part will.
#include <string>
#include <vector>

#include "customers/CheckoutCounter.h"
#include "customers/CottonCandyStation.h"
#include "customers/CustomerQueue.h"
#include "customers/HireableStaff.h"
#include "customers/ShopStock.h"
#include "day/StoreClock.h"
#include "shopfloor/FurniturePlacement.h"
#include "tutorial/TutorialProgress.h"

namespace standins {

struct Checkout : customers::CheckoutCounter {
    bool cashierServing = false, canCheckOut = false;
    int tutorialCheckouts = 0;
    // Keeps every value passed in, in order, so a test can check how often the pointer state was
    // reported as well as its last value.
    std::vector<bool> pointerOverUI;
    std::vector<std::string> told;  // notices shown and cashiers offered
    bool CashierServing() const override { return cashierServing; }
    bool CanCheckOut() const override { return canCheckOut; }
    // Feeds straight back into CanCheckOut, so code under test sees its own change.
    void SetCanCheckOut(bool on) override { canCheckOut = on; }
    int TutorialCheckouts() const override { return tutorialCheckouts; }
    void SetPointerOverUI(bool on) override { pointerOverUI.push_back(on); }
    void ShowNoGoodsNotice() override { told.push_back("no goods"); }
    void OfferCashier(platform::GameObject& cashier) override { told.push_back("offer " + cashier.name); }
};

struct Staff : customers::HireableStaff {
    bool hired = false, male = false;
    bool Hired() const override { return hired; }
    bool Male() const override { return male; }
};

struct CottonCandy : customers::CottonCandyStation {
    bool unlocked = true;
    int bottles = 3;
    std::vector<std::string> told;
    bool Unlocked() const override { return unlocked; }
    void ShowUnlockPanel() override { told.push_back("cart unlock panel"); }
    int CartBottles() const override { return bottles; }
    // Records the notice only; the bottle count stays as the test set it.
    void ShowNoBottles() override { told.push_back("no bottles"); }
};

struct Queue : customers::CustomerQueue {
    int inside = 0;
    int CustomersInside() const override { return inside; }
};

struct Stock : customers::ShopStock {
    // Borrowed pointers, valid only while the shelves live. A shelf registered twice is listed
    // twice.
    std::vector<shopfloor::ShelfDetails*> registered;
    bool emptyShelf = false;
    void RegisterStockedShelf(shopfloor::ShelfDetails& shelf) override { registered.push_back(&shelf); }
    bool EmptyShelfInShop() const override { return emptyShelf; }
    int rebuilds = 0;
    // Counts the request without working anything out: emptyShelf keeps the test's value.
    void CheckAvailableItemsInShop() override { ++rebuilds; }
};

struct Clock : day::StoreClock {
    bool open = false, dayOut = false;
    std::string timer = "9:00", amPm = "AM";
    std::vector<std::string> told;
    bool StoreOpen() const override { return open; }
    // Flips the state whatever the argument, so two calls leave the store as it was.
    void OpenCloseShop(bool) override { open = !open; }
    void ShowStoreClosedMessage() override { told.push_back("store closed"); }
    bool DayOut() const override { return dayOut; }
    std::string TimerText() const override { return timer; }
    std::string AmPmText() const override { return amPm; }
    void UpdateEndDayControls(bool storeEmpty) override {
        // The day comes first: while dayOut is false the controls are hidden even in an empty
        // store. With dayOut true and a customer still inside, the entry is "cannot end day".
        told.push_back(!dayOut ? "end-day controls hidden" : storeEmpty ? "end day shown" : "cannot end day");
    }
    void DayEnd() override { told.push_back("day end"); }
    void LogDayEnd() override { told.push_back("log day end"); }
};

struct Tutorial : tutorial::TutorialProgress {
    bool running = false, checkoutRunning = false, counterArrow = false;
    std::vector<tutorial::TutorialHint> hintsShown;
    int pricesConfirmed = 0, checkoutsCompleted = 0;
    bool Running() const override { return running; }
    bool CheckoutRunning() const override { return checkoutRunning; }
    void ShowHint(tutorial::TutorialHint hint, bool on) override {
        // Only showing is recorded. Hiding a hint removes nothing, so this is a history, not the
        // hints now visible.
        if (on) hintsShown.push_back(hint);
    }
    bool CounterArrowShown() const override { return counterArrow; }
    void PriceConfirmed() override { ++pricesConfirmed; }
    void CheckoutCompleted() override { ++checkoutsCompleted; }
};

struct Furniture : shopfloor::FurniturePlacement {
    bool picked = false;
    bool Picked() const override { return picked; }
};

}  // namespace standins

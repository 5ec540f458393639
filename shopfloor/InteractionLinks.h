#pragma once
// What the interaction controller asks of parts of the game that live elsewhere: the player's
// hands and the boxes, furniture placement, staff, the checkout, the day clock, the interstitial
// countdown, the cotton candy station, the product shop and the tutorial. Each part fills in the
// links it serves when it starts. A link left empty does nothing or answers "no" (an empty
// hand, nothing picked, nobody to hire), so the controller also runs on its own.
#include <functional>
#include <vector>

#include "core/ItemData.h"
#include "platform/GameObject.h"

namespace shopfloor {

class ShelfDetails;

// The box in the player's hands, as the aim sees it.
struct CarriedBox {
    platform::GameObject* object = nullptr;  // null: the hands are empty
    core::ItemData* product = nullptr;
    bool open = false;
    int units = 0;
    bool furniture = false;
};

// Panels of the tutorial's steps that the aim shows and hides.
enum class TutorialHint { Checkout, Trash, Laptop, Board, Box, Placement, GoToCounter };

struct InteractionLinks {
    // --- hands and boxes ---
    std::function<CarriedBox()> carriedBox;
    // True when the object is a box the player can take (it carries the box component).
    std::function<bool(platform::GameObject&)> isBox;
    // The aim is on the box (pick-up is accepted only then), or has left it.
    std::function<void(platform::GameObject&, bool)> markBoxSelected;
    // Fills the box details panel with the aimed box's goods.
    std::function<void(platform::GameObject&)> showBoxDetails;
    // One unit from the carried box onto the shelf, as the place button does it.
    std::function<void(ShelfDetails&)> placeUnit;

    // --- furniture placement ---
    std::function<bool()> furniturePicked;  // a piece is being moved: the aim rests
    std::function<void()> furnitureCameraOff;

    // --- staff ---
    // A cashier the player may hire (not hired yet); tells whether it is the male one.
    std::function<bool(platform::GameObject&, bool& isMale)> hireableCashier;
    std::function<bool(platform::GameObject&)> hireableRestocker;
    // The aimed cashier becomes the checkout's candidate for hiring.
    std::function<void(platform::GameObject&)> offerCashier;

    // --- checkout counter ---
    std::function<bool()> cashierServing;  // a hired cashier works the counter
    std::function<void(bool)> setCanCheckOut;
    // The counter's part of the tutorial begins: the checkout's tutorial flag, the tutorial's
    // objects, the outlines of the goods waiting on the counter, the tutorial customers.
    std::function<void()> beginCheckoutTutorial;
    std::function<int()> tutorialCheckouts;  // checkouts done in the tutorial
    std::function<void()> showNoGoodsNotice;
    // A finger is on the interface, so the checkout's touch handler leaves the touch alone.
    std::function<void(bool)> setPointerOverUI;

    // --- day clock ---
    std::function<void()> clearCooltime;  // the box pick-up cool-down
    std::function<bool()> storeOpen;
    std::function<int()> customersInside;
    std::function<void()> showStoreClosedMessage;

    // --- interstitial countdown: stopped (false) or running again (true), at its full interval ---
    std::function<void(bool)> interstitialTimer;

    // --- cotton candy station ---
    std::function<bool()> cottonCandyUnlocked;
    std::function<void()> showCottonCandyUnlock;
    std::function<int()> countCartBottles;
    std::function<void()> showNoBottles;
    // Adds the free candy places to the cart's free-space counter and returns the free space.
    std::function<int()> addFreeCandyPlaces;

    // --- shop stock and the product shop ---
    std::function<void()> rebuildStockSummary;
    // The shop's shelves, whose outlines the aim switches off; unset: the shelves found at start.
    std::function<std::vector<ShelfDetails*>()> shopShelves;
    std::function<void()> openProductsTab;
    std::function<void(bool)> setOtherTabsClickable;
    std::function<void()> openCashOffers;
    std::function<void()> openEnergyOffers;
    std::function<bool()> cartAsksFurnitureHint;  // and clears the request when it answers yes
    std::function<void(bool)> showDeliveryButton;

    // --- tutorial ---
    std::function<void(TutorialHint, bool)> showTutorialHint;
    std::function<void(int, int)> hideTutorialPanels;      // panels first..last
    std::function<void(int, int)> hideTutorialObjectives;  // objectives first..last
    std::function<void(int)> showObjective;
    std::function<bool()> counterArrowShown;
    std::function<void()> panToLaptop;
    // The tutorial moves from the counter step to the laptop step (its objects follow).
    std::function<void()> counterStepDone;
    // Product shop in the tutorial: the laptop arrow off, the product hint hand on.
    std::function<void()> laptopStepShopOpened;
};

}  // namespace shopfloor

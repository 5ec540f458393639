#pragma once
// How shelves, the price panel and product units reach parts of the game that live elsewhere:
// the shop's stock lists, the tutorial, the product shop's energy offer, the interaction
// controller and the look of units. Those parts fill in the links they serve when
// they start; a link left empty does nothing (or answers "no"), so the shop floor also runs
// on its own, in tests and before the other parts exist.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Material.h"
#include "platform/Mesh.h"

namespace shopfloor {

class ShelfDetails;

struct ShopfloorLinks {
    // The shop-wide stock lists: a shelf that has just taken its first unit asks to be listed
    // among the shop's shelves and among those customers buy from (never the cart).
    std::function<void(ShelfDetails&)> registerStockedShelf;
    // The shelves customers buy from; when unset, every shelf in the scene that holds units.
    std::function<std::vector<ShelfDetails*>()> stockedShelves;

    std::function<bool()> tutorialRunning;
    // The checkout part of the tutorial runs (its teddy keeps its highlight on the counter).
    std::function<bool()> checkoutTutorialRunning;
    // A price was confirmed while the tutorial runs (the tutorial moves on).
    std::function<void()> tutorialPriceConfirmed;
    // The player cannot pay the energy a price costs: the product shop's energy offer opens.
    std::function<void()> openEnergyOffer;
    // A price was confirmed and paid: the interaction controller hides its set-price button,
    // gives the player the camera and touch controls back and forgets the selected shelf.
    std::function<void(ShelfDetails&)> priceConfirmed;

    // Meshes and materials of units by the names the catalogue gives them.
    std::function<std::shared_ptr<const platform::Mesh>(const std::string&)> findMesh;
    std::function<std::shared_ptr<platform::Material>(const std::string&)> findMaterial;

    // The links of the running game (tests reset them with Current() = {}).
    static ShopfloorLinks& Current();

    bool TutorialRunning() const { return tutorialRunning && tutorialRunning(); }
    bool CheckoutTutorialRunning() const { return checkoutTutorialRunning && checkoutTutorialRunning(); }
    // Analytics go to the ad manager and sounds to the sound manager, when they run.
    static void LogEvent(std::string_view name);
    static void PlayClick();
    static void PlaySetPrice();
};

}  // namespace shopfloor

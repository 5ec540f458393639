/*
 * Builds the cash and energy offer windows from one table, each with a video button and a close
 * button. For each entry, Build creates the window, connects the video button to the entry's game
 * manager method and stores the window in the entry's game manager field.
 */
#include "core/OfferPanelsBuilder.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;
using presentation::kButtonColor;

namespace {

constexpr Vector2 kSize{900, 600};

// grant and panel are pointers to members: they select which method a click calls and which field
// receives the window.
struct Offer {
    const char* window;
    const char* title;
    const char* watch;
    const char* close;
    void (GameManager::*grant)();
    Ref<GameObject> GameManager::*panel;
};

const Offer kOffers[] = {
    {"CashOfferPanel", "Get more cash", "WatchAdForCash", "CloseCashOffer", &GameManager::ShowRewardedADCash,
     &GameManager::cashOfferPanel},
    {"EnergyOfferPanel", "Get more energy", "WatchAdForEnergy", "CloseEnergyOffer",
     &GameManager::ShowRewardedADEnergy, &GameManager::energyOfferPanel},
};

}  // namespace

void OfferPanelsBuilder::Build(startup::SceneContext& scene) {
    GameManager* gm = scene.Need(scene.game, "game manager", "OfferPanels");
    if (!gm) return;
    for (const Offer& offer : kOffers) {
        GameObject* window = scene.Window(offer.window, offer.title, kSize);
        // A window that cannot be made ends the loop, so the offers after it are not built either.
        if (!window) return;
        GameObject& panel = *window;
        const UiRow rows[] = {
            UiRow::Button(offer.watch, {0, 0, 400, 100}, "Watch a video", "watch", kButtonColor),
            presentation::UiStyle::CloseButton(offer.close, kSize),
        };
        UiTable::Build(
            panel, rows,
            {{"watch", presentation::Click(*gm, offer.grant)}, presentation::UiStyle::CloseAction(panel)});
        gm->*offer.panel = &panel;
    }
}

}  // namespace core

#pragma once
// The game scene for the working day: a returning player's save, shelves stocked through the
// shelf rules, and helpers to open the store, step the clock and read the customers.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/NPC_Controller.h"
#include "customers/Shop_Items_Manger.h"
#include "day/TimerScript.h"
#include "platform/Engine.h"
#include "shopfloor/ShelfDetails.h"
#include "tests/support/GameWorld.h"

namespace daytest {

using customers::NPC_Controller;
using customers::NPCS_Queue_Manager;
using customers::Shop_Items_Manger;
using day::TimerScript;
using shopfloor::ShelfDetails;

class DayTest : public testworld::GameWorld {
protected:
    TimerScript& Clock() { return *TimerScript::instance; }
    NPCS_Queue_Manager& Queue() { return *NPCS_Queue_Manager::Instance; }
    Shop_Items_Manger& Shop() { return *Shop_Items_Manger::Instance; }

    // A returning player's game, past every start-up wait of the clock and the customers.
    core::GameManager& StartDay(int shopLevel = 0) {
        SeedReturningPlayer(500, 100, shopLevel);
        core::GameManager& game = StartGameScene();
        StepFor(0.5);
        return game;
    }
    std::vector<ShelfDetails*> Shelves() {
        std::vector<ShelfDetails*> out;
        for (ShelfDetails* s : engine().FindObjectsOfType<ShelfDetails>(true))
            if (!s->iscart) out.push_back(s);
        return out;
    }
    // Fills rows with the first catalogue products that fit them, each row a different product,
    // up to the given units per row (0: full). Returns the units placed.
    int Stock(size_t rows, int unitsPerRow = 0) {
        core::GameManager& game = *core::GameManager::Instance;
        std::vector<bool> used(game.itemData.size(), false);
        int placed = 0;
        size_t stocked = 0;
        for (ShelfDetails* shelf : Shelves()) {
            if (stocked == rows) break;
            for (size_t p = 0; p < game.itemData.size(); ++p) {
                core::ItemData& item = game.itemData[p];
                if (used[p] || item.iscartItem || item.itemRackType != shelf->itemRackType ||
                    shelf->Capacity(item) == 0)
                    continue;
                used[p] = true;
                const int units = unitsPerRow > 0 ? std::min(unitsPerRow, shelf->Capacity(item)) : shelf->Capacity(item);
                for (int i = 0; i < units; ++i) {
                    platform::GameObject* unit = engine().Instantiate(item.itemPrefab);
                    if (!shelf->PlaceUnit(*unit, item).Placed()) {
                        engine().Destroy(unit);
                        break;
                    }
                    ++placed;
                }
                ++stocked;
                break;
            }
        }
        Shop().CheckAvailableItemsInShop();
        return placed;
    }
    int UnitsOnShelves() {
        int total = 0;
        for (ShelfDetails* s : Shelves()) total += std::max(0, s->shelfData.ItemCount);
        return total;
    }
    // Units every customer alive carries.
    int UnitsCarried() {
        int total = 0;
        for (const auto& npc : Queue().npcsList)
            if (npc) total += npc->carriedUnits;
        return total;
    }
    void OpenStore() {
        Clock().OpenCloseShop(false);
        ASSERT_TRUE(Clock().isShopOpen);
    }
    std::vector<NPC_Controller*> Alive() {
        std::vector<NPC_Controller*> out;
        for (const auto& npc : Queue().npcsList)
            if (npc && npc->gameObject().ActiveInHierarchy()) out.push_back(npc.Get());
        return out;
    }
    std::string ClockShown() { return TextOf("timerText") + " " + TextOf("AMPMText"); }
    // Steps until the clock shows the text; the game seconds it took, or -1.
    double SecondsUntilShown(const std::string& shown, double limit) {
        const double start = engine().time.gameTime;
        const bool seen = StepUntil([&] { return ClockShown() == shown; }, limit);
        return seen ? engine().time.gameTime - start : -1;
    }
};

}  // namespace daytest

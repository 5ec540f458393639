#pragma once
// A full store to measure a frame in, headless, with as many expansion steps as asked and a row
// of racks on each step's floor: every shelf row stocked, the largest street crowd
// the game allows (shop level 7 on a large device: 15, and the replacement that may make it 16)
// with customers inside shopping and queueing, 20 boxes lying in the store, the day clock
// running. Shared by the benchmarks of the game's logic and of drawing it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/Shop_Items_Manger.h"
#include "day/TimerScript.h"
#include "platform/DeviceInfo.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "runner/Harness.h"
#include "shopfloor/ShelfDetails.h"
#include "startup/GameScenes.h"

namespace bench {

namespace fs = std::filesystem;
using customers::NPCS_Queue_Manager;
using day::TimerScript;

inline constexpr int kShopLevel = 7;
// A store with expansion steps is the largest the level table allows: every step on sale and
// the table's last row of customers.
inline constexpr int kLargestShopLevel = 40;
inline constexpr int kBoxes = 20;
// The new floor of each step is a 3 m strip north of the last; a row of racks fills it.
inline constexpr int kRacksPerStrip = 7;

inline void FillNewFloor(platform::Engine& engine, int steps) {
    for (int step = 1; step <= steps; ++step)
        for (int i = 0; i < kRacksPerStrip; ++i) {
            const platform::Vector3 at{-6.3f + 2.1f * static_cast<float>(i), 0,
                                       9.5f + 3.0f * static_cast<float>(step - 1)};
            if (!engine.Instantiate("furniture_ToyRack", at, platform::Quaternion::Identity())) return;
        }
}

// Each row full of the first product of its fixture kind that it has not been given yet.
inline void StockEveryRow(platform::Engine& engine) {
    core::GameManager& game = *core::GameManager::Instance;
    for (shopfloor::ShelfDetails* shelf : engine.FindObjectsOfType<shopfloor::ShelfDetails>(true)) {
        if (shelf->iscart) continue;
        for (core::ItemData& item : game.itemData) {
            if (item.iscartItem || item.itemRackType != shelf->itemRackType || shelf->Capacity(item) == 0)
                continue;
            while (platform::GameObject* unit = engine.Instantiate(item.itemPrefab)) {
                if (shelf->PlaceUnit(*unit, item).Placed()) continue;
                engine.Destroy(unit);
                break;
            }
            break;
        }
    }
    customers::Shop_Items_Manger::Instance->CheckAvailableItemsInShop();
}

inline void LayBoxes(platform::Engine& engine) {
    const core::GameManager& game = *core::GameManager::Instance;
    for (int i = 0, made = 0; made < kBoxes && i < static_cast<int>(game.itemData.size()); ++i) {
        const core::ItemData& item = game.itemData[static_cast<size_t>(i)];
        if (item.iscartItem || !engine.HasTemplate(item.boxPrefab)) continue;
        const platform::Vector3 at{-5.0f + 0.7f * static_cast<float>(made % 5), 0.3f,
                                   -1.0f - 0.7f * static_cast<float>(made / 5)};
        engine.Instantiate(item.boxPrefab, at, platform::Quaternion::Identity());
        ++made;
    }
}

struct FullStore {
    fs::path dir;
    std::unique_ptr<runner::Harness> harness;

    explicit FullStore(bool crowd, int steps = 0) {
        platform::Log::SetConsole(false);
        platform::DeviceInfo::OverrideTotalMemoryMB(8192);
        dir = fs::temp_directory_path() / ("toystore-bench-day-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        runner::Options options;
        options.headless = true;
        options.dataDir = dir.string();
        harness = std::make_unique<runner::Harness>(options);
        platform::Prefs& prefs = harness->prefs();
        for (auto [key, value] : {std::pair{"StartGame", 1},
                                  {"isv16", 1},
                                  {"gameStarted", 1},
                                  {"shopLevel", steps > 0 ? kLargestShopLevel : kShopLevel},
                                  {"expensionCount", steps},
                                  {"energy", 100}})
            prefs.SetInt(key, value);
        startup::RegisterGameScenes(harness->engine());
        harness->engine().LoadScene("level0");
        harness->StepUntil(
            [] { return core::GameManager::Instance && core::GameManager::Instance->StartUpDone(); }, 10);
        platform::Engine& engine = harness->engine();
        FillNewFloor(engine, steps);
        StockEveryRow(engine);
        LayBoxes(engine);
        TimerScript::instance->OpenCloseShop(false);
        NPCS_Queue_Manager& queue = *NPCS_Queue_Manager::Instance;
        if (!crowd) queue.spawncount = 0;
        // Long enough for the street to fill, customers to go in and the boxes to settle.
        harness->StepFor(90);
        if (!crowd)
            for (const auto& npc : std::vector(queue.npcsList)) queue.CleanupNPC(npc.Get());
    }
    ~FullStore() {
        harness.reset();
        fs::remove_all(dir);
        platform::DeviceInfo::OverrideTotalMemoryMB(std::nullopt);
    }
    // The clock goes back to the morning now and then, so the day never ends during a run.
    void KeepTheDayGoing() {
        TimerScript& clock = *TimerScript::instance;
        if (clock.currentTime.Hour() >= 20)
            clock.currentTime = platform::WallClock::Now().Date().AddHours(10);
    }
};

}  // namespace bench

// What one shelf save costs: the path check of the stored file and its atomic, synced write,
// as every placement and every customer's pick pays it. The files go to $TOYSTORE_BENCH_DIR,
// else the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/ShelfRowBuilder.h"

namespace fs = std::filesystem;

namespace {

// Saves one plush shelf over and over. Everything up to the loop is set-up and is not timed.
void BM_ShelfSave(benchmark::State& state) {
    platform::Log::SetConsole(false);
    const char* base = std::getenv("TOYSTORE_BENCH_DIR");
    // The process id in the name keeps two runs at the same time apart; each deletes its own
    // folder at the start and at the end.
    const fs::path folder =
        fs::path(base != nullptr && *base != '\0' ? base : fs::temp_directory_path().string()) /
        ("toystore-shelf-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    platform::DataFolder::SetPath(folder);
    {
        platform::Prefs prefs(platform::DataFolder::PrefsFile());
        platform::Prefs::SetCurrent(&prefs);
        platform::Engine engine;
        auto& game = engine.CreateObject("Managers").AddComponent<core::GameManager>();
        // One entry per product, each named by its own index, so that itemData can be looked up by
        // the itemsName value.
        game.itemData.resize(core::kItemsNameCount);
        for (int i = 0; i < core::kItemsNameCount; ++i)
            game.itemData[static_cast<size_t>(i)].itemName = static_cast<core::itemsName>(i);
        shopfloor::ShelfRowSettings settings;
        settings.rackType = core::ItemRacktype::Plush;
        settings.layouts.push_back(shopfloor::ShelfRowBuilder::DefaultLayout(core::GridType::Grid1_4x3));
        shopfloor::ShelfDetails& shelf =
            shopfloor::ShelfRowBuilder::Build(engine.CreateObject("Rack"), settings);
        engine.Frame(1.0f / 30.0f);
        shelf.shelfData.ItemCount = 7;
        int count = 0;
        for (auto _ : state) {
            // The count runs 1, 2, up to 11, then 0 and round again, so no save repeats the count
            // of the one before.
            shelf.shelfData.ItemCount = ++count % 12;
            benchmark::DoNotOptimize(shelf.save());
        }
        engine.Quit();
        // The current store is a pointer to the local prefs, so it is cleared before prefs goes
        // out of scope.
        platform::Prefs::SetCurrent(nullptr);
    }
    // The block has ended, so the engine and then the store are already destroyed when their
    // folder goes.
    fs::remove_all(folder);
}
BENCHMARK(BM_ShelfSave)->Unit(benchmark::kMicrosecond);

}  // namespace

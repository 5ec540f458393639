// The frames in which a player opens the store on the second morning, headless: the board's
// tap and the half second after it (the clock starting, the first spawn pass, customers
// coming in from the street), in a store whose rows are stocked. Each round closes the store
// again off the clock and waits out the board's lock. The slowest of those frames is what a
// player would feel as a stall; its time is reported beside the mean.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "bench/FullStore.h"
#include "core/GameManager.h"
#include "day/TimerScript.h"
#include "platform/Log.h"
#include "runner/Harness.h"
#include "startup/GameScenes.h"

namespace {

namespace fs = std::filesystem;
using day::TimerScript;

constexpr int kFramesAfterTheTap = 30;

void BM_SecondDayOpening(benchmark::State& state) {
    platform::Log::SetConsole(false);
    const fs::path dir = fs::temp_directory_path() / ("toystore-bench-opening-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    runner::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    auto harness = std::make_unique<runner::Harness>(options);
    for (auto [key, value] : {std::pair{"StartGame", 1},
                              {"isv16", 1},
                              {"gameStarted", 1},
                              {"daycount", 1},
                              {"shopLevel", 1},
                              {"energy", 100}})
        harness->prefs().SetInt(key, value);
    harness->prefs().SetString("ShopName", "Toyland");
    startup::RegisterGameScenes(harness->engine());
    harness->engine().LoadScene("level0");
    harness->StepUntil([] { return core::GameManager::Instance && core::GameManager::Instance->StartUpDone(); },
                       10);
    bench::StockEveryRow(harness->engine());
    TimerScript& clock = *TimerScript::instance;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (clock.isShopOpen) clock.HandleDayEndState();
        harness->StepUntil([&] { return !clock.cooltime; }, 5);
        state.ResumeTiming();
        clock.OpenCloseShop(false);
        for (int frame = 0; frame <= kFramesAfterTheTap; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            harness->Step();
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["open"] = clock.isShopOpen ? 1 : 0;
    harness.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SecondDayOpening)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

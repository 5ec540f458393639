// A whole working day played headless by the player bot at the default 1/30 s frame time, from
// the morning (shelving, an order on the laptop when a row is bare, the store opened) to the
// day-end report's continue: the customers coming in and shopping, every one served at the
// counter through the interface (taps on the goods and the money, the drawer's and the
// terminal's keys), 9 PM, the store emptying, the report. The first day, the tutorial's, is
// played outside the timing. The counters give the game time played
// and how many times faster than play the day ran.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/WorldState.h"
#include "runner/PlayerBot.h"
#include "runner/Harness.h"
#include "startup/GameScenes.h"

namespace {

namespace fs = std::filesystem;

void BM_DayPlayedByBot(benchmark::State& state) {
    platform::Log::SetConsole(false);
    const fs::path dir = fs::temp_directory_path() / ("toystore-bench-days-" + std::to_string(::getpid()));
    double gameSeconds = 0, wallSeconds = 0;
    int served = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        runner::Options options;
        options.headless = true;
        options.dataDir = dir.string();
        auto harness = std::make_unique<runner::Harness>(options);
        startup::RegisterGameScenes(harness->engine());
        harness->engine().LoadScene(startup::FirstSceneName());
        harness->Step();
        runner::PlayerBot bot(*harness);
        if (bot.PlayDays(1) != 0) state.SkipWithError("the tutorial's day failed");
        const double from = harness->engine().time.gameTime;
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();

        if (bot.PlayDays(1) != 0) state.SkipWithError("the day failed");

        state.PauseTiming();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += harness->engine().time.gameTime - from;
        const auto days = platform::WorldState::SectionOf(harness->engine(), "days");
        if (!days.empty()) served += days.back().value("served", 0);
        harness.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds / n;
    state.counters["faster_than_play"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["served"] = served / n;
}
BENCHMARK(BM_DayPlayedByBot)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

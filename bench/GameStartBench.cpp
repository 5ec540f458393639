// How long the game scene takes from nothing to its first frame, headless: a fresh data folder,
// settings store and engine, the catalogue and level table read and checked, the sounds made,
// the scene built and activated and one frame run. The scene's own waits (the loading panel,
// the managers' one- and four-second start routines) are not counted. The resident memory of
// the process with the scene running is reported beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "runner/Harness.h"
#include "startup/GameScenes.h"

namespace {

namespace fs = std::filesystem;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_GameSceneColdStartToFirstFrame(benchmark::State& state) {
    platform::Log::SetConsole(false);
    const fs::path dir = fs::temp_directory_path() / ("toystore-bench-start-" + std::to_string(::getpid()));
    runner::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    double resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
        {
            runner::Harness harness(options);
            startup::RegisterGameScenes(harness.engine());
            harness.engine().LoadScene("level0");
            harness.Step();  // builds and activates the scene
            harness.Step();  // its first frame
            benchmark::DoNotOptimize(harness.engine().ObjectCount());
            state.PauseTiming();
            resident = ResidentMegabytes();
        }
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.counters["resident_MB"] = resident;
}
BENCHMARK(BM_GameSceneColdStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

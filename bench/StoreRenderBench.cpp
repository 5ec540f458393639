// Frames per second of the game's own store at 1280 x 720, drawn offscreen (Mesa's software
// renderer in the sandbox): the full store of the logic benchmark (every row stocked, the
// customer crowd at its largest with shoppers inside, boxes lying about, the clock running),
// seen from the player's start at the entrance, on a quality preset with the player's shadow
// setting, its edges smoothed as the preset says or as asked. Each iteration is one whole frame: the game's frame, the scene, the interface, and
// the wait for the GL to finish. items_per_second is the frame rate. With TOYSTORE_BENCH_SHOTS
// naming a folder, each case leaves a picture of its last frame there, to look at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/CountedFrames.h"
#include "bench/FullStore.h"
#include "bench/OffscreenGl.h"
#include "platform/Engine.h"
#include "platform/RenderSettings.h"
#include "platform/UiSystem.h"
#include "window/Screenshot.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmUpFrames = 3;

void BM_RenderFullStore(benchmark::State& state) {
    bench::OffscreenGl* context = bench::CurrentOffscreenGl(state, kWidth, kHeight);
    if (!context) return;
    bench::OffscreenGl& gl = *context;
    bench::FullStore store(true, static_cast<int>(state.range(3)));
    Engine& engine = store.harness->engine();
    RenderSettings& rs = RenderSettings::Of(engine);
    rs.SetScreenSize({kWidth, kHeight});
    // range(0): the quality preset; range(1): its multisampling (-1, as a player gets it), or
    // that many samples; range(2): the player's shadow setting; range(3): the expansion steps;
    // range(4): edge smoothing (-1, as the preset has it, or 0 off, 1 on).
    rs.SetQualityLevel(static_cast<int>(state.range(0)));
    if (state.range(1) >= 0) rs.antiAliasing = static_cast<int>(state.range(1));
    rs.shadowsWanted = state.range(2) != 0;
    if (state.range(4) >= 0) rs.smoothEdges = state.range(4) != 0;
    const float frameTime = store.harness->options().frameTime;
    auto frame = [&] {
        store.harness->Step();
        gl.renderer->Render(engine, kWidth, kHeight);
        gl.ui->Render(engine.GetSystem<UiSystem>(), kWidth, kHeight, frameTime, gl.renderer.get());
        gl.win->Finish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    CALLGRIND_START_INSTRUMENTATION;
    int frames = 0, stillRedraws = 0;
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        stillRedraws += gl.renderer->LastFrame().stillShadowsDrawn ? 1 : 0;
        if (++frames % 600 == 0) {
            state.PauseTiming();
            store.KeepTheDayGoing();
            state.ResumeTiming();
        }
    }
    if (const char* folder = std::getenv("TOYSTORE_BENCH_SHOTS")) {
        frame();
        window::WriteScreenshot(std::string(folder) + "/store_" + std::to_string(state.range(0)) + "_" +
                                    std::to_string(state.range(1)) + "_" + std::to_string(state.range(2)) + "_" +
                                    std::to_string(state.range(3)) + "_" + std::to_string(state.range(4)) + ".png",
                                kWidth, kHeight);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    state.SetItemsProcessed(state.iterations());
    // The middle frame: steadier than the mean on a machine shared with other work.
    if (!frameMs.empty()) {
        std::nth_element(frameMs.begin(), frameMs.begin() + frameMs.size() / 2, frameMs.end());
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    }
    state.counters["drawn"] = gl.renderer->LastFrame().drawn;
    state.counters["batches"] = gl.renderer->LastFrame().batches;
    state.counters["smoothed"] = gl.renderer->LastFrame().edgesSmoothed ? 1 : 0;
    state.counters["labels"] = gl.renderer->LastFrame().labels;
    state.counters["moving_casters"] = gl.renderer->LastFrame().movingCasters;
    state.counters["still_redraws"] = benchmark::Counter(stillRedraws, benchmark::Counter::kAvgIterations);
    state.counters["customers"] =
        static_cast<double>(customers::NPCS_Queue_Manager::Instance->npcsList.size());
    Log::SetConsole(true);
}

BENCHMARK(BM_RenderFullStore)
    ->ArgNames({"quality", "msaa", "shadows", "steps", "smooth"})
    ->Args({2, -1, 1, 0, -1})
    ->Args({2, -1, 1, 0, 0})
    ->Args({2, -1, 1, 8, -1})  // the largest store
    ->Args({2, 4, 1, 0, 0})
    ->Args({2, 0, 0, 0, -1})
    ->Args({1, -1, 1, 0, -1})
    ->Args({0, -1, 1, 0, -1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    // A fixed number of frames, for counting instructions under callgrind.
    ->Apply([](benchmark::internal::Benchmark* b) { bench::FramesOrMinTime(b, 2); });

}  // namespace

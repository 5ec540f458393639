// One frame of the game's logic in a full store, headless: every shelf row stocked, the largest
// street crowd the game allows (shop level 7 on a large device: 15, and the replacement that
// may make it 16) with customers inside shopping and queueing, 20 boxes lying in the store and
// the day clock running. The frame is the engine's whole frame: the physics steps (the aim ray,
// the customers' trigger volumes, the boxes), the crowd's steering, every component's Update and
// LateUpdate, the routines and the animators. The same store without its customers gives the
// crowd's share as the difference. With expansion steps the store is the largest the level table
// allows, each step's new floor filled with a row of stocked racks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/CountedFrames.h"
#include "bench/FullStore.h"
#include "customers/NPCS_Queue_Manager.h"

namespace {

using bench::FullStore;
using customers::NPCS_Queue_Manager;

void BM_FullStoreFrame(benchmark::State& state) {
    const bool crowd = state.range(0) == 1;
    FullStore store(crowd, static_cast<int>(state.range(1)));
    NPCS_Queue_Manager& queue = *NPCS_Queue_Manager::Instance;
    int frames = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        store.harness->Step();
        if (++frames % 600 == 0) {
            state.PauseTiming();
            store.KeepTheDayGoing();
            state.ResumeTiming();
        }
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["customers"] = static_cast<double>(queue.npcsList.size());
    state.counters["inside"] = queue.CustomersInside();
    state.counters["objects"] = static_cast<double>(store.harness->engine().ObjectCount());
    state.counters["shelves"] =
        static_cast<double>(store.harness->engine().FindObjectsOfType<shopfloor::ShelfDetails>(true).size());
}
// The first store with and without its crowd, then the crowded store at every expansion step.
BENCHMARK(BM_FullStoreFrame)
    ->ArgNames({"crowd", "steps"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->ArgsProduct({{1}, benchmark::CreateDenseRange(1, 8, 1)})
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::FramesOrMinTime(b, 3); });


}  // namespace

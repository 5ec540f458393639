// One frame of the game's logic in a full store, headless: every shelf row stocked, the largest
// street crowd the game allows (shop level 7 on a large device: 15, and the replacement that
// may make it 16) with customers inside shopping and queueing, 20 boxes lying in the store and
// the day clock running. The frame is the engine's whole frame: the physics steps (the aim ray,
// the customers' trigger volumes, the boxes), the crowd's steering, every component's Update and
// LateUpdate, the routines and the animators. The same store without its customers gives the
// crowd's share as the difference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/FullStore.h"
#include "customers/NPCS_Queue_Manager.h"

namespace {

using bench::FullStore;
using customers::NPCS_Queue_Manager;

void BM_FullStoreFrame(benchmark::State& state) {
    const bool crowd = state.range(0) == 1;
    FullStore store(crowd);
    NPCS_Queue_Manager& queue = *NPCS_Queue_Manager::Instance;
    int frames = 0;
    for (auto _ : state) {
        store.harness->Step();
        if (++frames % 600 == 0) {
            state.PauseTiming();
            store.KeepTheDayGoing();
            state.ResumeTiming();
        }
    }
    state.counters["customers"] = static_cast<double>(queue.npcsList.size());
    state.counters["inside"] = queue.CustomersInside();
    state.counters["objects"] = static_cast<double>(store.harness->engine().ObjectCount());
}
BENCHMARK(BM_FullStoreFrame)->Arg(1)->Arg(0)->ArgName("crowd")->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

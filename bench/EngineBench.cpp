#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::DeltaTime(); }
};

Routine Waits(double seconds) {
    for (;;) co_await WaitSeconds(seconds);
}

// One frame of a busy store: 2,000 active objects with a per-frame component and 1,000
// routines waiting on timers that do not come due during the measurement.
void BM_FrameWithObjectsAndRoutines(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    for (int i = 0; i < 2000; ++i) {
        auto& o = engine.CreateObject("Obj" + std::to_string(i));
        auto& s = o.AddComponent<Spinner>();
        if (i < 1000) s.StartRoutine(Waits(1e9));
    }
    engine.Frame(1.0f / 30.0f);
    for (auto _ : state) engine.Frame(1.0f / 30.0f);
    state.counters["routines"] = static_cast<double>(engine.routines.Count());
}
BENCHMARK(BM_FrameWithObjectsAndRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

// What a state dump costs as the settings store grows: the settings part of --dump-state (every
// key with its value), which must stay linear in the number of keys.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Prefs.h"

using namespace platform;

namespace {

void BM_PrefsToJson(benchmark::State& state) {
    Prefs store;
    Prefs* prefs = &store;
    const int keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) prefs->SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(prefs->ToJson().dump());
    state.SetComplexityN(keys);
}
BENCHMARK(BM_PrefsToJson)->RangeMultiplier(4)->Range(1 << 10, 200000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

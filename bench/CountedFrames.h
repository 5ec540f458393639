#pragma once
// Counting a benchmark's instructions under callgrind, which is steady where the clock of a
// shared machine is not: the counting is switched on for the timed frames only (run callgrind
// with --instr-atstart=no), and TOYSTORE_BENCH_FRAMES fixes the number of frames timed.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cstdlib>

namespace bench {

// The frames TOYSTORE_BENCH_FRAMES asks for, else as many as fill the time.
inline void FramesOrMinTime(benchmark::internal::Benchmark* b, double minTime) {
    if (const char* frames = std::getenv("TOYSTORE_BENCH_FRAMES"))
        b->Iterations(std::max(1, std::atoi(frames)));
    else
        b->MinTime(minTime);
}

}  // namespace bench

#pragma once

#include <benchmark/benchmark.h>

namespace SkarnBench {

// Seconds per frame as the counter "ns_per_frame" (shown as e.g. "60n" for
// 60 ns), where each iteration processes `frames` frames.
inline void ReportPerFrame(benchmark::State& state, double frames)
{
    state.counters["ns_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace SkarnBench

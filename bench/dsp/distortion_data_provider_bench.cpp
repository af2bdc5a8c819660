#include "dsp/DistortionDataProvider.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

// Every plug-in instance builds its own bank in its constructor; a host that
// loads a session builds many at once. Target: under 2 ms each.
//
// Cold: every bank gets fresh pages from the system (the allocator hands the
// 332 KB back after each destruction), so the figure includes first-touch page
// faults, whose cost depends heavily on the machine.
void BM_BuildCurveBankColdHeap(benchmark::State& state)
{
    for (auto _ : state) {
        Morvane::DistortionDataProvider bank;
        benchmark::DoNotOptimize(bank.tables[82].data);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildCurveBankColdHeap)->Unit(benchmark::kMicrosecond);

// Warm: the freed arrays stay in the process, as in a host whose heap is in
// use, so this is the cost of the allocation and the generation themselves.
void BM_BuildCurveBankWarmHeap(benchmark::State& state)
{
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    for (auto _ : state) {
        Morvane::DistortionDataProvider bank;
        benchmark::DoNotOptimize(bank.tables[82].data);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildCurveBankWarmHeap)->Unit(benchmark::kMicrosecond);

// The generation alone, on a bank that already exists.
void BM_GenerateCurves(benchmark::State& state)
{
    Morvane::DistortionDataProvider bank;
    for (auto _ : state) {
        bank.GenerateCurves();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GenerateCurves)->Unit(benchmark::kMicrosecond);

} // namespace

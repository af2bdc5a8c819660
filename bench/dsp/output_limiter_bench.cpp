#include "dsp/OutputLimiter.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kBlock = 512;

// Stereo at 48 kHz; a signal that crosses below, inside and above the knee.
void BM_OutputLimiter(benchmark::State& state)
{
    Morvane::OutputLimiter lim;
    lim.SetLevel(0.5);
    std::vector<double> srcL(kBlock), srcR(kBlock), l(kBlock), r(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        srcL[i] = 0.9 * std::sin(0.05 * i);
        srcR[i] = -srcL[i];
    }
    // The copy stands in for the chain's own copy into the output block.
    for (auto _ : state) {
        std::copy(srcL.begin(), srcL.end(), l.begin());
        std::copy(srcR.begin(), srcR.end(), r.begin());
        lim.Process(l.data(), r.data(), kBlock);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_OutputLimiter);

} // namespace

#include "dsp/DistortionDataProvider.h"
#include "dsp/Saturator.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

using Morvane::Saturator;
using Morvane::StereoBuffer;

constexpr int kBlock = 256;

const Morvane::DistortionDataProvider& Bank()
{
    static const Morvane::DistortionDataProvider bank;
    return bank;
}

struct Signal {
    Signal()
    {
        input.EnsureSize(kBlock);
        block.EnsureSize(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            input.left[i] = 0.9 * std::sin(0.013 * i);
            input.right[i] = -0.7 * std::cos(0.029 * i);
        }
    }
    void Run(Saturator& s)
    {
        std::copy_n(input.left, kBlock, block.left);
        std::copy_n(input.right, kBlock, block.right);
        s.Process(block, kBlock);
        benchmark::DoNotOptimize(block.left);
        benchmark::ClobberMemory();
    }
    StereoBuffer input, block;
};

void Report(benchmark::State& state)
{
    SkarnBench::ReportPerFrame(state, kBlock);
}

// One saturator at a settled drive (per stereo frame): in the blend with the
// dry signal (drive 0.3) and fully shaped (drive 0.7). The chain runs three.
void BM_SaturatorSettled(benchmark::State& state)
{
    Saturator s(0);
    s.LoadCurve(Bank());
    s.drive = static_cast<double>(state.range(0)) / 100.0;
    Signal signal;
    for (int i = 0; i < 64; ++i) signal.Run(s); // past the smoothing
    for (auto _ : state) signal.Run(s);
    Report(state);
}
BENCHMARK(BM_SaturatorSettled)->Arg(30)->Arg(70);

// The drive moves in every block, so both smoothers step per frame.
void BM_SaturatorGliding(benchmark::State& state)
{
    Saturator s(0);
    s.LoadCurve(Bank());
    Signal signal;
    int block = 0;
    for (auto _ : state) {
        s.drive = (block++ & 1) ? 0.2 : 0.7;
        signal.Run(s);
    }
    Report(state);
}
BENCHMARK(BM_SaturatorGliding);

} // namespace

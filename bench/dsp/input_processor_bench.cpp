/*
 * Times the input stage on 256-frame stereo blocks at saturator drives 0, 0.3 and 0.8, which come
 * from the arguments 0, 30 and 80 divided by 100. The stage is set up directly through its fields:
 * smoother coefficients, saturator blend and curve from a static bank, gain target, offset and
 * channel mode. Each timed block is a fresh copy of two fixed sinusoids, processed in place.
 */
#include "dsp/InputProcessor.h"

#include "dsp/DistortionDataProvider.h"
#include "platform/iplug/DenormalGuard.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kBlock = 256;

void Report(benchmark::State& state)
{
    SkarnBench::ReportPerFrame(state, kBlock);
}

// The input stage with every step active: mono mix, volume, offset and the
// input saturation through its curve.
void BM_InputStageSaturating(benchmark::State& state)
{
    DenormalGuard guard;
    static const Morvane::DistortionDataProvider bank;
    Morvane::InputProcessor p;
    p.offsetSmoother.SetCoefficient(0.999);
    p.gainSmoother.SetCoefficient(0.9777);
    p.saturator.blendThreshold = 0.25;
    p.saturator.blendSlope = 4.0;
    p.saturator.LoadCurve(bank);
    // Keeps sliceFrames at no less than 2048 frames (8 × 256) and leaves a larger existing value
    // unchanged.
    p.saturator.sliceFrames = std::max(p.saturator.sliceFrames, 8 * kBlock);
    p.saturator.drive = state.range(0) / 100.0;
    p.gainTarget = 0.8;
    p.offsetAmount = 0.55;
    p.channelMode = 2;
    std::vector<double> srcL(kBlock), srcR(kBlock), l(kBlock), r(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        srcL[i] = 0.6 * std::sin(0.031 * i);
        srcR[i] = 0.6 * std::cos(0.017 * i);
    }
    for (auto _ : state) {
        std::copy(srcL.begin(), srcL.end(), l.begin());
        std::copy(srcR.begin(), srcR.end(), r.begin());
        auto b = Morvane::StereoBuffer::View(l.data(), r.data(), kBlock);
        p.Process(b, kBlock);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_InputStageSaturating)->Arg(0)->Arg(30)->Arg(80);

} // namespace

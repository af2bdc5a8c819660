#include "dsp/RingModulator.h"
#include "platform/iplug/DenormalGuard.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBlock = 512;

// Stereo at 48 kHz, ring modulation fully in; reports ns per frame. The
// block is modulated again and again, so it decays: denormals are flushed as
// in the plug-in's process call.
void BM_RingModulator(benchmark::State& state)
{
    DenormalGuard guard;
    Morvane::RingModulator unit;
    unit.SetSampleRate(48000.0);
    unit.SetFrequency(0.3);
    unit.SetAmount(0.8);
    unit.SetWaveform(static_cast<double>(state.range(0)) / 4.0);
    std::vector<double> l(kBlock, 0.25), r(kBlock, -0.25);
    auto block = Morvane::StereoBuffer::View(l.data(), r.data(), kBlock);
    for (auto _ : state) {
        unit.Process(block, kBlock);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
// 0 Sine, 1 Pulse, 2 Saw, 3 Sine2, 4 Sine3
BENCHMARK(BM_RingModulator)->DenseRange(0, 4);

} // namespace

#include "dsp/DumpExpand.h"
#include "dsp/Equalizer.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBlock = 512;

// The equalizer stage as the chain runs it: the three shelves, then the
// sweep; stereo at 48 kHz with settled settings.
void BM_EqualizerWithSweep(benchmark::State& state)
{
    Morvane::Equalizer eq;
    Morvane::DumpExpand sweep;
    eq.Reset(48000.0, kBlock);
    sweep.Reset(48000.0, kBlock);
    eq.SetBassAmount(0.7);
    eq.SetMidAmount(0.4);
    eq.SetHighAmount(0.6);
    sweep.SetAmount(0.3);
    std::vector<double> l(kBlock, 0.25), r(kBlock, -0.25);
    auto block = Morvane::StereoBuffer::View(l.data(), r.data(), kBlock);
    for (int i = 0; i < 4; ++i) {
        eq.Process(block, kBlock);
        sweep.Process(block, kBlock);
    }
    for (auto _ : state) {
        eq.Process(block, kBlock);
        sweep.Process(block, kBlock);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_EqualizerWithSweep);

// The same while every filter glides (a knob moving each block): the designs
// are recomputed per sample.
void BM_EqualizerWithSweepGliding(benchmark::State& state)
{
    Morvane::Equalizer eq;
    Morvane::DumpExpand sweep;
    eq.Reset(48000.0, kBlock);
    sweep.Reset(48000.0, kBlock);
    std::vector<double> l(kBlock, 0.25), r(kBlock, -0.25);
    auto block = Morvane::StereoBuffer::View(l.data(), r.data(), kBlock);
    double v = 0.0;
    for (auto _ : state) {
        v = v > 0.9 ? 0.1 : v + 0.01;
        eq.SetBassAmount(v);
        eq.SetMidAmount(1.0 - v);
        eq.SetHighAmount(v);
        sweep.SetAmount(v);
        eq.Process(block, kBlock);
        sweep.Process(block, kBlock);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_EqualizerWithSweepGliding);

} // namespace

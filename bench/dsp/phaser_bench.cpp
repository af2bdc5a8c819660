#include "dsp/Phaser.h"
#include "platform/iplug/DenormalGuard.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBlock = 512;

// Stereo at 48 kHz with depth, feedback and a moving LFO; ns per frame.
void BM_Phaser(benchmark::State& state)
{
    Morvane::Phaser unit;
    unit.SetSampleRate(48000.0);
    unit.SetDepth(0.8);
    unit.SetFeedback(0.6);
    unit.SetRate(0.2);
    std::vector<double> l(kBlock, 0.25), r(kBlock, -0.25);
    auto block = Morvane::StereoBuffer::View(l.data(), r.data(), kBlock);
    for (auto _ : state) {
        unit.Process(block, kBlock);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_Phaser);

// The ring modulator (sawtooth at 800 Hz, half in) and the phaser in one
// pass, as the plug-in's chain runs them; ns per frame for both units.
void BM_RingModulatorThenPhaser(benchmark::State& state)
{
    DenormalGuard guard;
    Morvane::RingModulator ring;
    ring.SetSampleRate(48000.0);
    ring.SetFrequency(0.2);
    ring.SetWaveform(0.5);
    ring.SetAmount(0.5);
    Morvane::Phaser unit;
    unit.SetSampleRate(48000.0);
    unit.SetDepth(0.6);
    unit.SetFeedback(0.5);
    unit.SetRate(0.2);
    std::vector<double> l(kBlock, 0.25), r(kBlock, -0.25);
    auto block = Morvane::StereoBuffer::View(l.data(), r.data(), kBlock);
    for (auto _ : state) {
        unit.ProcessAfter(ring, block, kBlock);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_RingModulatorThenPhaser);

} // namespace

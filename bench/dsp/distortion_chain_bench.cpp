#include "dsp/DistortionSection.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Morvane::DistortionChain;
using Morvane::DistortionSection;
using Morvane::StereoBuffer;

constexpr int kBlock = 256;

// Every stage on: reducer, quantizer, gate, distortion with the sine soft
// clip, sine shaper in the boost and saturation mode. The curve lookup is
// cosine (the default of every curve) or linear, by the argument.
void EveryStageOn(DistortionChain& c, int interpolation)
{
    c.SetSampleRateReduction(0.8);
    c.SetQuantization(0.6);
    c.SetGateLevel(0.2);
    c.SetDrive(0.8);
    c.SetDistortionType(33.0 / 41.0);
    c.SetLoudness(1.0);
    c.SetInterpolation(interpolation / 2.0);
    c.SetShaperAmount(0.6);
    c.SetShaperWaveform(0.0);
    c.SetShaperMode(1.0);
    c.SetShaperPolarity(0.0);
}

void BM_AudioChainEveryStageOn(benchmark::State& state)
{
    DistortionSection section;
    section.Init();
    section.SetBlockSize(kBlock);
    EveryStageOn(section.audio, static_cast<int>(state.range(0)));
    StereoBuffer input, block;
    input.EnsureSize(kBlock);
    block.EnsureSize(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        input.left[i] = 0.8 * std::sin(2.0 * std::numbers::pi * i / 97.0);
        input.right[i] = 0.6 * std::sin(2.0 * std::numbers::pi * i / 61.0);
    }
    for (auto _ : state) {
        std::copy_n(input.left, kBlock, block.left);
        std::copy_n(input.right, kBlock, block.right);
        section.audio.Process(block, kBlock);
        benchmark::DoNotOptimize(block.left);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_AudioChainEveryStageOn)->ArgName("interpolation")->Arg(2)->Arg(1);

// The distortion unit alone with the cosine lookup (per stereo frame), on a
// signal that differs in every block: with the sample-rate reducer off (every
// frame's weights are new) and at 0.7 (each kept frame is held about three
// times).
void BM_CosineLookup(benchmark::State& state)
{
    constexpr int kBlocks = 61;
    DistortionSection section;
    section.Init();
    section.SetBlockSize(kBlock);
    DistortionChain& c = section.audio;
    c.SetSampleRateReduction(state.range(0) ? 0.7 : 1.0);
    c.SetDrive(0.6);
    c.SetDistortionType(7.0 / 41.0);
    c.SetInterpolation(1.0);
    StereoBuffer input, block;
    input.EnsureSize(kBlocks * kBlock);
    block.EnsureSize(kBlock);
    for (int i = 0; i < kBlocks * kBlock; ++i) {
        input.left[i] = 0.8 * std::sin(0.0173 * i) + 0.15 * std::sin(0.61 * i);
        input.right[i] = 0.7 * std::sin(0.0291 * i + 1.0) + 0.2 * std::sin(0.37 * i);
    }
    int k = 0;
    for (auto _ : state) {
        std::copy_n(input.left + k * kBlock, kBlock, block.left);
        std::copy_n(input.right + k * kBlock, kBlock, block.right);
        k = (k + 1) % kBlocks;
        c.Process(block, kBlock);
        benchmark::DoNotOptimize(block.left);
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_CosineLookup)->ArgName("held")->Arg(0)->Arg(1);

void BM_CurvePreview(benchmark::State& state)
{
    DistortionSection section;
    section.Init();
    section.preview.SetDrive(0.8);
    double points[128], signal[120];
    for (auto _ : state) {
        section.RenderCurvePreview(points, signal);
        benchmark::DoNotOptimize(points);
        benchmark::DoNotOptimize(signal);
    }
}
BENCHMARK(BM_CurvePreview);

} // namespace

/*
 * Benchmarks the two-filter unit at 48 kHz on 256-frame stereo blocks, reported per frame. Prepare
 * sets the two filter types from the benchmark's two arguments and lets the initial glides run
 * out. Input::Next then supplies a fresh copy of a fixed two-sine signal for each block. The
 * steady variants warm up 16 more blocks first, and the driven one also loads a saturator curve
 * from a shared bank. The gliding one moves the cutoff every block and flags an error if either
 * filter has stopped gliding at the end.
 */
#include "dsp/FilterUnit.h"

#include "dsp/DistortionDataProvider.h"
#include "platform/iplug/DenormalGuard.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kBlock = 256;
constexpr double kRate = 48000.0;

struct Input {
    std::vector<double> l, r, srcL, srcR;
    Input() : l(kBlock), r(kBlock), srcL(kBlock), srcR(kBlock)
    {
        for (int i = 0; i < kBlock; ++i) {
            srcL[i] = 0.5 * std::sin(0.031 * i) + 0.1 * std::sin(1.7 * i);
            srcR[i] = 0.5 * std::cos(0.023 * i) - 0.1 * std::sin(2.3 * i);
        }
    }
    // Fresh input every block, as from the host.
    Morvane::StereoBuffer Next()
    {
        // Process works in place on l and r, so without this copy the unit would process its own
        // previous output.
        std::copy(srcL.begin(), srcL.end(), l.begin());
        std::copy(srcR.begin(), srcR.end(), r.begin());
        return Morvane::StereoBuffer::View(l.data(), r.data(), kBlock);
    }
};

void Prepare(Morvane::FilterUnit& u, benchmark::State& state)
{
    u.balanceSmoother.SetCoefficient(0.9777);
    u.SetSampleRate(kRate);
    // Type indices are divided by 9, so the arguments 0..9 map onto 0..1; {7, 8} passes 7/9 ≈
    // 0.778 and 8/9 ≈ 0.889.
    u.SetFilter1Type(state.range(0) / 9.0);
    u.SetFilter2Type(state.range(1) / 9.0);
    u.SetCutoff(0.6);
    u.SetResonance(0.3);
    u.balance = 0.5;
    // Let the construction glides (types 5 and 7 move from order 2 to 4) end.
    std::vector<double> l(kBlock), r(kBlock);
    for (int i = 0; i < 4; ++i) {
        auto b = Morvane::StereoBuffer::View(l.data(), r.data(), kBlock);
        u.Process(b, kBlock);
    }
}

// Settled settings: only the two filters' sections and the mix run.
void BM_FilterUnitSteady(benchmark::State& state)
{
    DenormalGuard guard;
    Morvane::FilterUnit u;
    Prepare(u, state);
    Input in;
    for (int i = 0; i < 16; ++i) {
        auto b = in.Next();
        u.Process(b, kBlock);
    }
    for (auto _ : state) {
        auto b = in.Next();
        u.Process(b, kBlock);
        benchmark::DoNotOptimize(in.l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_FilterUnitSteady)->Args({0, 4})->Args({7, 8})->Args({5, 9})->Args({2, 3});

// The same with the input drive on: the saturator shapes every block first.
void BM_FilterUnitSteadyDriven(benchmark::State& state)
{
    DenormalGuard guard;
    // Static, so the bank is built on the first run only and shared by every later run of this
    // benchmark.
    static const Morvane::DistortionDataProvider bank;
    Morvane::FilterUnit u;
    Prepare(u, state);
    u.saturator.LoadCurve(bank);
    u.saturator.blendThreshold = 0.25;
    u.saturator.blendSlope = 4.0;
    u.saturator.drive = 0.4;
    Input in;
    for (int i = 0; i < 16; ++i) {
        auto b = in.Next();
        u.Process(b, kBlock);
    }
    for (auto _ : state) {
        auto b = in.Next();
        u.Process(b, kBlock);
        benchmark::DoNotOptimize(in.l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_FilterUnitSteadyDriven)->Args({0, 4})->Args({7, 8});

// A cutoff knob moving every block: both filters glide without pause and
// redesign at every sample.
void BM_FilterUnitGliding(benchmark::State& state)
{
    DenormalGuard guard;
    Morvane::FilterUnit u;
    Prepare(u, state);
    Input in;
    double v = 0.2;
    for (auto _ : state) {
        // v rises by 0.013 per block from 0.2, reaches 0.902 after 54 blocks, then wraps to 0.2,
        // so the cutoff never stays still.
        v = v > 0.9 ? 0.2 : v + 0.013;
        u.SetCutoff(v);
        auto b = in.Next();
        u.Process(b, kBlock);
        benchmark::DoNotOptimize(in.l.data());
        benchmark::ClobberMemory();
    }
    // A remaining transition of zero on either filter means it was no longer gliding by the last
    // block, so the figure is not reported as a glide cost.
    if (u.filter1->getRemainingTransition() == 0 || u.filter2->getRemainingTransition() == 0)
        state.SkipWithError("the glide ended");
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_FilterUnitGliding)->Args({0, 4})->Args({7, 8})->Args({5, 9})->Args({2, 3});

} // namespace

#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace Morvane::Param;

constexpr int kFrames = 256;
constexpr double kRate = 48000.0;

struct Releaser {
    void operator()(SkarnFx* fx) const { delete fx; }
};

// An instance with every unit of the chain switched on and doing work.
std::unique_ptr<SkarnFx, Releaser> FullChain()
{
    std::unique_ptr<SkarnFx, Releaser> fx(new SkarnFx(IPlugInstanceInfo{}));
    fx->SetStreamFormat(kRate, kFrames);
    const std::pair<int, double> settings[] = {
        {kInputVolume, 0.8}, {kInputDCOffset, 0.6}, {kInputSaturation, 0.4}, {kFilterOnOff, 1.0},
        {kFilterInputDrive, 0.3}, {kFilterBalance, 0.5}, {kFilterCutoff, 0.6}, {kFilterResonance, 0.4},
        {kFilterMode1, 1.0 / 9.0}, {kFilterMode2, 4.0 / 9.0}, {kModulationOnOff, 1.0}, {kRingModulationAmount, 0.5},
        {kRingModulationFrequency, 0.2}, {kRingModulationWaveForm, 0.5}, {kPhaserDepth, 0.6}, {kPhaserFeedback, 0.5},
        {kPhaserRate, 0.2}, {kSampleRate, 0.7}, {kQuantization, 0.8}, {kGate, 0.1}, {kDistortion, 0.6},
        {kDistortionType, 7.0 / 41.0}, {kDistortionOnOff, 1.0}, {kDynShaper, 0.5}, {kBassAmount, 0.7},
        {kMidAmount, 0.4}, {kHighAmount, 0.6}, {kDumpExpand, 0.3}, {kBypassFX, 0.0}, {kPan, 0.4}, {kSaturation, 0.5},
        {kDryWet, 0.8}, {kLimiterLevel, 0.6}, {kLimiterMode, 1.0}, {kVolume, 0.9},
    };
    for (auto [id, v] : settings) fx->SetParameterFromEditor(id, v);
    return fx;
}

struct Signal {
    Signal()
    {
        for (int c = 0; c < 2; ++c) {
            in[c].resize(kFrames);
            out[c].resize(kFrames);
            for (int i = 0; i < kFrames; ++i) in[c][static_cast<std::size_t>(i)] = 0.7 * std::sin(0.02 * i + c);
        }
    }
    void Run(SkarnFx& fx)
    {
        double* i[2] = {in[0].data(), in[1].data()};
        double* o[2] = {out[0].data(), out[1].data()};
        fx.ProcessBlock(i, o, kFrames);
        benchmark::DoNotOptimize(out[0].data());
    }
    std::vector<double> in[2];
    std::vector<double> out[2];
};

// Seconds per stereo frame: shown as e.g. "160n" for 160 ns.
void Report(benchmark::State& state)
{
    state.counters["time_per_frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Target: under 250 ns per stereo frame.
void BM_FullChainSteady(benchmark::State& state)
{
    auto fx = FullChain();
    Signal signal;
    for (int i = 0; i < 64; ++i) signal.Run(*fx);  // past every glide
    for (auto _ : state) signal.Run(*fx);
    Report(state);
}
BENCHMARK(BM_FullChainSteady);

// Target: under 800 ns per frame while both filters glide to a new cutoff
// and resonance in every block.
void BM_FullChainFiltersGliding(benchmark::State& state)
{
    auto fx = FullChain();
    fx->SetParameterFromEditor(kFilterTransition, 0.0);
    Signal signal;
    int block = 0;
    for (auto _ : state) {
        fx->SetParameterFromEditor(kFilterCutoff, (block & 1) ? 0.3 : 0.7);
        fx->SetParameterFromEditor(kFilterResonance, (block & 1) ? 0.2 : 0.5);
        ++block;
        signal.Run(*fx);
    }
    Report(state);
}
BENCHMARK(BM_FullChainFiltersGliding);

} // namespace

#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"

#include "bench/plugin/FullChainSettings.h"
#include "bench/support/PerFrame.h"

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
    for (auto [id, v] : SkarnBench::kEveryUnitOn) fx->SetParameterFromEditor(id, v);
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

// Target: under 250 ns per stereo frame.
void BM_FullChainSteady(benchmark::State& state)
{
    auto fx = FullChain();
    Signal signal;
    for (int i = 0; i < 64; ++i) signal.Run(*fx); // past every glide
    for (auto _ : state) signal.Run(*fx);
    SkarnBench::ReportPerFrame(state, kFrames);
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
    SkarnBench::ReportPerFrame(state, kFrames);
}
BENCHMARK(BM_FullChainFiltersGliding);

} // namespace

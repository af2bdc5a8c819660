/*
 * Measures filter design and settled filtering from the Dsp library. BM_Redesign fills a parameter
 * set with the design's defaults, sets the order parameter (if the design has one) to its maximum
 * and slot 0 to 48 kHz. It then calls Setup once per iteration with a frequency that rises 0.1 %
 * each time. BM_Process runs a stereo FilterDesign over 256-frame blocks and reports per frame.
 */
#include "platform/dspfilters/Dsp.h"

#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One redesign: what a glide pays at every sample.
template <class D>
void BM_Redesign(benchmark::State& state)
{
    Dsp::Params p;
    for (int i = 0; i < D::kNumParams; ++i) p[i] = Dsp::DesignParamInfo<D>(i).getDefaultValue();
    // Finds the index of the frequency parameter once, falling back to index 0 when no parameter
    // has that id.
    const int f = [] {
        for (int i = 0; i < D::kNumParams; ++i)
            if (D::Id(i) == Dsp::kParamFrequency) return i;
        return 0;
    }();
    int o = -1;
    for (int i = 0; i < D::kNumParams; ++i)
        if (D::Id(i) == Dsp::kParamOrder) o = i;
    if (o >= 0) p[o] = D::kMaxOrder;
    p[0] = 48000.0;
    Dsp::Biquad s[D::kMaxStages];
    double hz = 100.0;
    for (auto _ : state) {
        // Starting at 100 Hz, multiplying by 1.001 passes 20 kHz after about 5301 steps (ln 200 /
        // ln 1.001), then the sweep restarts at 100 Hz.
        hz = hz > 20000.0 ? 100.0 : hz * 1.001;
        p[f] = hz;
        benchmark::DoNotOptimize(D::Setup(p, s));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Redesign<Dsp::RBJ::Design::LowPass>);
BENCHMARK(BM_Redesign<Dsp::RBJ::Design::BandPass1>);
BENCHMARK(BM_Redesign<Dsp::ChebyshevI::Design::LowPass<4>>);
BENCHMARK(BM_Redesign<Dsp::Butterworth::Design::BandPass<2>>);
BENCHMARK(BM_Redesign<Dsp::Butterworth::Design::BandStop<2>>);
BENCHMARK(BM_Redesign<Dsp::Butterworth::Design::BandShelf<2>>);
BENCHMARK(BM_Redesign<Dsp::Butterworth::Design::LowShelf<2>>);
BENCHMARK(BM_Redesign<Dsp::Bessel::Design::LowPass<4>>);

// Settled processing, stereo, per frame.
template <class D, class S>
void BM_Process(benchmark::State& state)
{
    constexpr int kBlock = 256;
    Dsp::FilterDesign<D, 2, S> f;
    std::vector<double> l(kBlock), r(kBlock);
    double* ch[2] = {l.data(), r.data()};
    for (auto _ : state) {
        // Refilled every iteration with an 8-step staircase from -0.35 to 0.35, so the filter
        // never runs on its own output.
        for (int i = 0; i < kBlock; ++i) l[i] = r[i] = (i & 7) * 0.1 - 0.35;
        f.process(kBlock, ch);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    SkarnBench::ReportPerFrame(state, kBlock);
}
BENCHMARK(BM_Process<Dsp::RBJ::Design::LowPass, Dsp::DirectFormII>);
BENCHMARK(BM_Process<Dsp::ChebyshevI::Design::LowPass<4>, Dsp::DirectFormII>);
BENCHMARK(BM_Process<Dsp::ChebyshevI::Design::LowPass<4>, Dsp::DirectFormI>);
BENCHMARK(BM_Process<Dsp::Butterworth::Design::BandPass<2>, Dsp::DirectFormII>);

} // namespace

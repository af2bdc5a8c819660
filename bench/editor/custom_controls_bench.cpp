#include "plugin/SkarnFx.h"

#include "editor/curve/IMvDistortionCurveEditor.h"
#include "platform/igraphics/IGraphics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Instance = std::unique_ptr<SkarnFx>;

Instance PreparedInstance()
{
    Instance fx(new SkarnFx(IPlugInstanceInfo{}));
    fx->SetStreamFormat(44100.0, 512);
    fx->RecallPreset(0);
    return fx;
}

void ProcessSine(SkarnFx& fx, long& frame, int blocks)
{
    std::vector<double> inL(512), inR(512), outL(512), outR(512);
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < 512; ++i, ++frame) inL[i] = inR[i] = 0.8 * std::sin(2.0 * M_PI * 20.0 * frame / 44100.0);
        double* in[2] = {inL.data(), inR.data()};
        double* out[2] = {outL.data(), outR.data()};
        IMutexLock lock(fx.Mutex());
        fx.ProcessBlock(in, out, 512);
    }
}

// What a drawn curve costs the thread that applies it (the audio thread at a
// block's end while the host processes): the 512-point curve from the columns
// into both chains and the curve preview rendered again.
void BM_ApplyDrawnCurve(benchmark::State& state)
{
    Instance fx = PreparedInstance();
    Morvane::IMvDistortionCurveEditor* area = fx->Editor().Controls().CurveDrawArea;
    int k = 0;
    for (auto _ : state) {
        area->SetColumn(k % 128, (k % 7) * 0.1 - 0.3);
        ++k;
        fx->ApplyDrawnCurve();
    }
}
BENCHMARK(BM_ApplyDrawnCurve);

// A whole redraw of the editor showing the scope tab with a full ring, both
// traces, in each draw mode.
void BM_ScopeTabRedraw(benchmark::State& state)
{
    Instance fx = PreparedInstance();
    fx->ShowScopeTab();
    fx->SetShowInput(1.0);
    fx->SetShowOutput(1.0);
    fx->SetDrawMode(static_cast<int>(state.range(0)));
    long frame = 0;
    ProcessSine(*fx, frame, 100);
    IGraphics& g = *fx->EditorGraphics();
    for (auto _ : state) g.Redraw();
}
BENCHMARK(BM_ScopeTabRedraw)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A whole redraw of the plug-in tab, both curve displays with their traces.
void BM_PluginTabRedraw(benchmark::State& state)
{
    Instance fx = PreparedInstance();
    IGraphics& g = *fx->EditorGraphics();
    for (auto _ : state) g.Redraw();
}
BENCHMARK(BM_PluginTabRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

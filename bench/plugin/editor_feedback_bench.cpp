#include "plugin/SkarnFx.h"

#include "plugin/ParameterTable.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Releaser {
    void operator()(SkarnFx* fx) const { fx->release(); }
};

// One host change of a parameter, as automation delivers it on the audio
// thread: the unit takes the value and the editor's feedback follows (texts,
// greying, previews for the distortion and shaper parameters). The value
// alternates so every change is a real one.
void BM_HostChangeWithEditorFeedback(benchmark::State& state)
{
    const int id = static_cast<int>(state.range(0));
    std::unique_ptr<SkarnFx, Releaser> fx(new SkarnFx(IPlugInstanceInfo{}));
    fx->initialize(nullptr);
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 512, 48000.0};
    fx->setupProcessing(setup);
    double v = 0.25;
    for (auto _ : state) {
        fx->setParamNormalized(static_cast<Steinberg::Vst::ParamID>(id), v);
        v = v == 0.25 ? 0.75 : 0.25;
    }
    state.SetLabel(Morvane::FindParameterInfo(id)->key);
    fx->terminate();
}
BENCHMARK(BM_HostChangeWithEditorFeedback)->DenseRange(0, Morvane::kParameterCount - 1);

} // namespace

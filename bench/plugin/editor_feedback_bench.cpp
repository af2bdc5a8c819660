#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One host change of a parameter, as automation delivers it on the audio
// thread: the unit takes the value and the editor's feedback follows (texts,
// greying, previews for the distortion and shaper parameters). The value
// alternates so every change is a real one.
void BM_HostChangeWithEditorFeedback(benchmark::State& state)
{
    const int id = static_cast<int>(state.range(0));
    auto fx = std::make_unique<SkarnFx>(IPlugInstanceInfo{});
    fx->SetStreamFormat(48000.0, 512);
    double v = 0.25;
    for (auto _ : state) {
        fx->SetParameterFromHost(id, v);
        v = v == 0.25 ? 0.75 : 0.25;
    }
    state.SetLabel(Morvane::FindParameterInfo(id)->key);
}
// A parameter with only its controls to follow, one with a value text, and
// those that render the curve or shaper previews.
BENCHMARK(BM_HostChangeWithEditorFeedback)->Arg(0)->Arg(6)->Arg(23)->Arg(24)->Arg(26)->Arg(28)->Arg(30)->Arg(55);

} // namespace

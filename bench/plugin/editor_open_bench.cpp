// Cost of opening the editor of an instance: the VST 3 view attached to a
// host window (on an Xvfb of its own) until its first frame is shown, and
// closing it again. The instance is built beforehand, with its controls; the
// window, its surface and its X connection are made at the opening. Target:
// the first window of an instance opens in under 30 ms, the process's first
// window (which decodes the images) too.
#include "SkarnFxVst3.h"
#include "X11TestHost.h"
#include "XvfbServer.h"
#include "platform/igraphics/BitmapCache.h"
#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugVST3View.h"
#include "plugin/SkarnFx.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

using namespace SkarnTest;

namespace {

IPlugVST3* NewInstance()
{
    IPlugVST3* vst = NewSkarnFxVst3();
    vst->initialize(nullptr);
    return vst;
}

void Dispose(IPlugVST3* vst)
{
    vst->terminate();
    static_cast<Steinberg::Vst::IEditController*>(vst)->release();
}

// Attaches the view and runs the host's loop until the first frame shows.
IPlugVST3View* Open(IPlugVST3& fx, X11TestHost& host, PollRunLoop& loop, TestPlugFrame& frame)
{
    auto* view = static_cast<IPlugVST3View*>(fx.createView(Steinberg::Vst::ViewType::kEditor));
    if (!view) return nullptr;
    view->setFrame(&frame);
    const auto parent = static_cast<std::uintptr_t>(host.Container());
    if (view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID) !=
        Steinberg::kResultOk) {
        view->release();
        return nullptr;
    }
    Morvane::X11Window* window = view->EditorWindow().Window();
    loop.RunUntil([&] { return window->PresentCount() > 0; });
    return view;
}

void Close(IPlugVST3View* view)
{
    view->removed();
    view->release();
}

// A host window on an Xvfb of its own, with the host's run loop.
struct HostDisplay {
    XvfbServer xvfb;
    X11TestHost host;
    PollRunLoop loop;
    TestPlugFrame frame{&loop};

    bool Ready(benchmark::State& state)
    {
        if (xvfb.Running()) return true;
        state.SkipWithError("Xvfb did not start");
        return false;
    }
};

// Opens a fresh instance's editor in every iteration; with coldImages the
// image cache is emptied first, as in a process whose first editor this is.
void OpenFreshInstances(benchmark::State& state, bool coldImages)
{
    HostDisplay display;
    if (!display.Ready(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        if (coldImages) Morvane::ClearImageCache();
        IPlugVST3* fx = NewInstance();
        state.ResumeTiming();
        IPlugVST3View* view = Open(*fx, display.host, display.loop, display.frame);
        state.PauseTiming();
        if (!view) {
            Dispose(fx);
            state.SkipWithError("the view did not open");
            return;
        }
        Close(view);
        Dispose(fx);
        state.ResumeTiming();
    }
}

void BM_OpenEditorFirstWindow(benchmark::State& state)
{
    OpenFreshInstances(state, false);
}
BENCHMARK(BM_OpenEditorFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first editor of the process also decodes the images it shows.
void BM_OpenEditorFirstWindowOfProcess(benchmark::State& state)
{
    OpenFreshInstances(state, true);
}
BENCHMARK(BM_OpenEditorFirstWindowOfProcess)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReopenEditor(benchmark::State& state)
{
    HostDisplay display;
    if (!display.Ready(state)) return;
    IPlugVST3* fx = NewInstance();
    for (auto _ : state) {
        IPlugVST3View* view = Open(*fx, display.host, display.loop, display.frame);
        state.PauseTiming();
        if (view) Close(view);
        state.ResumeTiming();
        if (!view) {
            state.SkipWithError("the view did not open");
            break;
        }
    }
    Dispose(fx);
}
BENCHMARK(BM_ReopenEditor)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

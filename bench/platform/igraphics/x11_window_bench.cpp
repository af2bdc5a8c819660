#include "EditorViewFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sys/resource.h>

using namespace SkarnTest;

namespace {

// An Xvfb, a host window and an instance whose editor is attached through the
// VST 3 view and has shown its first frame.
struct OpenEditor {
    EditorTestImages images;
    XvfbServer xvfb;
    std::unique_ptr<X11TestHost> host;
    PollRunLoop loop;
    TestPlugFrame frame{&loop};
    TestEditorPlug* plug = nullptr;
    IPlugVST3View* view = nullptr;

    explicit OpenEditor(bool sharedMemory)
    {
        if (!xvfb.Running()) return;
        host = std::make_unique<X11TestHost>();
        plug = new TestEditorPlug;
        plug->initialize(nullptr);
        if (!sharedMemory) setenv("SKARN_X11_NO_SHM", "1", 1);
        view = static_cast<IPlugVST3View*>(plug->createView(Steinberg::Vst::ViewType::kEditor));
        view->setFrame(&frame);
        const auto parent = static_cast<std::uintptr_t>(host->Container());
        if (view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID) !=
            Steinberg::kResultOk) {
            view->release();
            view = nullptr;
        }
        unsetenv("SKARN_X11_NO_SHM");
        if (view) loop.RunUntil([&] { return Window()->PresentCount() > 0; });
    }
    ~OpenEditor()
    {
        if (view) {
            view->removed();
            view->release();
        }
        if (plug) {
            plug->terminate();
            static_cast<Steinberg::Vst::IEditController*>(plug)->release();
        }
    }
    Morvane::X11Window* Window() { return view->EditorWindow().Window(); }
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Putting one whole 580 x 750 frame into the window, until the server has it.
// Target: under 2 ms.
void BM_PresentFullFrame(benchmark::State& state)
{
    OpenEditor editor(state.range(0) != 0);
    if (!editor.view) {
        state.SkipWithError("no editor window (Xvfb missing?)");
        return;
    }
    for (auto _ : state) editor.Window()->PresentWholeFrameAndWait();
    state.SetLabel(editor.Window()->UsesSharedMemory() ? "MIT-SHM" : "put_image bands");
}
BENCHMARK(BM_PresentFullFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// An open editor with nothing changing, its host's loop running for two
// seconds: the share of one core that this process used meanwhile.
// Target: under 0.5 %.
void BM_IdleEditorCpu(benchmark::State& state)
{
    OpenEditor editor(true);
    if (!editor.view) {
        state.SkipWithError("no editor window (Xvfb missing?)");
        return;
    }
    editor.loop.RunFor(200);
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double cpu0 = CpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        editor.loop.RunFor(2000);
        cpu += CpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    state.counters["cpu_percent_of_one_core"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
}
BENCHMARK(BM_IdleEditorCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Measures the CPU the product's own editor uses while idle under a virtual X server. It starts
 * Xvfb, creates the VST3 component and attaches its editor view to a host container window. The
 * poll loop then runs for half a second before the single timed iteration. That iteration runs the
 * loop for two seconds and compares the process's user plus system CPU time with wall time. The
 * view and component are torn down in the order shown whether or not the attach succeeded.
 */
#include "SkarnFxVst3.h"
#include "TestImages.h"
#include "X11TestHost.h"
#include "XvfbServer.h"

#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugVST3View.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

using namespace SkarnTest;

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Adds user and system time as seconds plus microseconds × 1e-6; for example, 1 s 250000 µs of
    // user time and 0 s 500000 µs of system time give 1.75.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The product's own editor, open in a window with nothing changing: the share
// of one core this process uses while the host's loop runs for two seconds.
// Target: under 0.5 %.
void BM_ProductEditorIdleCpu(benchmark::State& state)
{
    Morvane::Testing::UseModuleImages();
    XvfbServer xvfb;
    if (!xvfb.Running()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    X11TestHost host;
    PollRunLoop loop;
    TestPlugFrame frame{&loop};
    IPlugVST3* vst = NewSkarnFxVst3();
    vst->initialize(nullptr);
    auto* view = static_cast<IPlugVST3View*>(vst->createView(Steinberg::Vst::ViewType::kEditor));
    view->setFrame(&frame);
    const auto parent = static_cast<std::uintptr_t>(host.Container());
    if (view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID) !=
        Steinberg::kResultOk) {
        state.SkipWithError("the view did not attach");
    } else {
        host.MoveTo(576, 746);
        loop.RunFor(500);
        double cpu = 0.0, wall = 0.0;
        // Taken before the timed loop, so frames_presented counts only the frames shown during the
        // measured loop.
        const int presents = view->EditorWindow().Window()->PresentCount();
        for (auto _ : state) {
            const double cpu0 = CpuSeconds();
            const auto wall0 = std::chrono::steady_clock::now();
            loop.RunFor(2000);
            cpu += CpuSeconds() - cpu0;
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        }
        // CPU seconds over wall seconds as a percentage: 0.01 s of CPU in 2 s of wall time gives
        // 0.5 %, the target. A wall time of zero reports 0.
        state.counters["cpu_percent_of_one_core"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
        state.counters["frames_presented"] = view->EditorWindow().Window()->PresentCount() - presents;
    }
    view->removed();
    view->release();
    vst->terminate();
    static_cast<Steinberg::Vst::IEditController*>(vst)->release();
}
BENCHMARK(BM_ProductEditorIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

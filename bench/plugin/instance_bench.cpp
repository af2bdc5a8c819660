// Cost of loading the VST 3 module and of each plug-in instance: time for the
// module load plus a first instance, time for each further instance, and the
// heap memory each further instance keeps. Target: a further instance under
// 5 ms. Its time follows mostly the fresh pages it touches (first-touch page
// faults), so the figures include the page faults per instance.
#include "Vst3TestHost.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using SkarnTest::Vst3Plugin;
using SkarnTest::Vst3TestHost;

long MinorPageFaults()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The module is loaded, an instance made and released, and the module
// unloaded again, as a host's first scan or first insert does.
void BM_ModuleLoadAndFirstInstance(benchmark::State& state)
{
    for (auto _ : state) {
        Vst3TestHost host;
        if (!host.Load(SKARN_VST3_BUNDLE_DIR)) {
            state.SkipWithError("module did not load");
            break;
        }
        std::unique_ptr<Vst3Plugin> plugin = host.CreatePlugin();
        benchmark::DoNotOptimize(plugin.get());
        plugin.reset();
        host.Unload();
    }
}
BENCHMARK(BM_ModuleLoadAndFirstInstance)->Unit(benchmark::kMillisecond);

void BM_FurtherInstance(benchmark::State& state)
{
    Vst3TestHost host;
    if (!host.Load(SKARN_VST3_BUNDLE_DIR)) {
        state.SkipWithError("module did not load");
        return;
    }
    host.CreatePlugin().reset();
    std::vector<std::unique_ptr<Vst3Plugin>> instances;
    instances.reserve(state.max_iterations);
    const std::size_t heapBefore = HeapInUse();
    const long faultsBefore = MinorPageFaults();
    for (auto _ : state) {
        instances.push_back(host.CreatePlugin());
    }
    const long faultsAfter = MinorPageFaults();
    const std::size_t heapAfter = HeapInUse();
    const double n = static_cast<double>(instances.size());
    state.counters["bytes_per_instance"] = benchmark::Counter(static_cast<double>(heapAfter - heapBefore) / n,
                                                              benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["page_faults_per_instance"] = static_cast<double>(faultsAfter - faultsBefore) / n;
    instances.clear();
    host.Unload();
}
BENCHMARK(BM_FurtherInstance)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

// Cost of loading the VST 3 module and of each plug-in instance: time for the
// module load plus a first instance, time for each further instance, and the
// heap memory each further instance keeps. Target: a further instance under
// 5 ms. Its time follows mostly the fresh pages it touches (first-touch page
// faults), so the figures include the page faults per instance.
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>

#include <string>
#include <vector>

using namespace Steinberg;

namespace {

const std::string kLibrary = std::string(SKARN_VST3_BUNDLE_DIR) + "/Contents/x86_64-linux/SkarnFx.so";

struct LoadedModule {
    void* library = nullptr;
    IPluginFactory* factory = nullptr;
    PClassInfo info{};

    bool Load()
    {
        library = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
        auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(library, "GetPluginFactory"));
        if (!entry || !getFactory || !entry(library)) return false;
        factory = getFactory();
        return factory && factory->getClassInfo(0, &info) == kResultOk;
    }
    void Unload()
    {
        if (factory) factory->release();
        factory = nullptr;
        if (!library) return;
        if (auto exitModule = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"))) exitModule();
        dlclose(library);
        library = nullptr;
    }
    Vst::IComponent* NewInstance(FUnknown* host)
    {
        void* obj = nullptr;
        if (factory->createInstance(info.cid, Vst::IComponent::iid, &obj) != kResultOk) return nullptr;
        auto* component = static_cast<Vst::IComponent*>(obj);
        component->initialize(host);
        return component;
    }
};

void Dispose(Vst::IComponent* component)
{
    component->terminate();
    component->release();
}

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

void BM_ModuleLoadAndFirstInstance(benchmark::State& state)
{
    Vst::HostApplication host;
    for (auto _ : state) {
        LoadedModule module;
        if (!module.Load()) {
            state.SkipWithError("module did not load");
            break;
        }
        Vst::IComponent* component = module.NewInstance(&host);
        benchmark::DoNotOptimize(component);
        Dispose(component);
        module.Unload();
    }
}
BENCHMARK(BM_ModuleLoadAndFirstInstance)->Unit(benchmark::kMillisecond);

void BM_FurtherInstance(benchmark::State& state)
{
    Vst::HostApplication host;
    LoadedModule module;
    if (!module.Load()) {
        state.SkipWithError("module did not load");
        return;
    }
    Dispose(module.NewInstance(&host));
    std::vector<Vst::IComponent*> instances;
    instances.reserve(state.max_iterations);
    const std::size_t heapBefore = HeapInUse();
    const long faultsBefore = MinorPageFaults();
    for (auto _ : state) {
        instances.push_back(module.NewInstance(&host));
    }
    const long faultsAfter = MinorPageFaults();
    const std::size_t heapAfter = HeapInUse();
    const double n = static_cast<double>(instances.size());
    state.counters["bytes_per_instance"] = benchmark::Counter(static_cast<double>(heapAfter - heapBefore) / n,
                                                              benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["page_faults_per_instance"] = static_cast<double>(faultsAfter - faultsBefore) / n;
    for (Vst::IComponent* component : instances) Dispose(component);
    module.Unload();
}
BENCHMARK(BM_FurtherInstance)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

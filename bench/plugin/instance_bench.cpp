// Cost of loading the VST 3 module and of plug-in instances: time for the
// module load plus a first instance, time for each further instance, and the
// heap memory each further instance keeps. Target: a further instance under
// 5 ms. Its time follows mostly the fresh pages it touches (first-touch page
// faults), so the figures include the page faults per instance.
//
// A process that made and released instances before reuses their memory, so
// what a host pays when it scans the module or loads a session is measured
// in a fresh process too: this program runs itself again with kChildFlag to
// make 1, 16 or 64 instances there, and reports their time and the resident
// memory they add.
#include "Vst3TestHost.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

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
    state.counters["bytes_per_instance"] = benchmark::Counter(
        static_cast<double>(heapAfter - heapBefore) / n, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["page_faults_per_instance"] = static_cast<double>(faultsAfter - faultsBefore) / n;
    instances.clear();
    host.Unload();
}
BENCHMARK(BM_FurtherInstance)->Unit(benchmark::kMillisecond)->Iterations(50);

constexpr const char* kChildFlag = "--make-instances";

std::size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// In the fresh process: the module loaded, then n instances made as a host
// makes them (created and initialised, the handler set). Prints the seconds
// they took, the resident memory and minor page faults they added, and the
// resident memory still held once they are all released.
int MakeInstances(int n)
{
    Vst3TestHost host;
    if (n < 1 || !host.Load(SKARN_VST3_BUNDLE_DIR)) return 1;
    const std::size_t before = ResidentBytes();
    const long faultsBefore = MinorPageFaults();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<Vst3Plugin>> instances;
    for (int i = 0; i < n; ++i) {
        instances.push_back(host.CreatePlugin());
        if (!instances.back()) return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const long faults = MinorPageFaults() - faultsBefore;
    const std::size_t after = ResidentBytes();
    instances.clear();
    const std::size_t released = ResidentBytes();
    std::printf("%.9f %zu %ld %zu\n", took.count(), after - before, faults, released > before ? released - before : 0);
    host.Unload();
    return 0;
}

struct ChildFigures {
    double seconds = 0.0;
    double addedBytes = 0.0;
    double faults = 0.0;
    double keptBytes = 0.0;
};

// Runs this program again to make n instances; false when it fails.
bool RunFreshProcess(int n, ChildFigures& figures)
{
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string count = std::to_string(n);
    char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(kChildFlag),
                    const_cast<char*>(count.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return std::sscanf(text.c_str(), "%lf %lf %lf %lf", &figures.seconds, &figures.addedBytes, &figures.faults,
                       &figures.keptBytes) == 4;
}

// The time for n instances in a fresh process (manual time), the resident
// memory each adds, its minor page faults, and what stays resident after
// all n are released.
void BM_InstancesInFreshProcess(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ChildFigures sum;
    for (auto _ : state) {
        ChildFigures one;
        if (!RunFreshProcess(n, one)) {
            state.SkipWithError("the fresh process failed");
            return;
        }
        state.SetIterationTime(one.seconds);
        sum.addedBytes += one.addedBytes;
        sum.faults += one.faults;
        sum.keptBytes += one.keptBytes;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["resident_bytes_per_instance"] =
        benchmark::Counter(sum.addedBytes / runs / n, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["page_faults_per_instance"] = sum.faults / runs / n;
    state.counters["resident_bytes_kept_after_release"] =
        benchmark::Counter(sum.keptBytes / runs, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_InstancesInFreshProcess)
    ->ArgName("instances")
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks, or the fresh process's part when run with kChildFlag.
int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return MakeInstances(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

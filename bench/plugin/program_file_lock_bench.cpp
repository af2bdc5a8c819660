// The longest time the plug-in mutex is held while a program file that names
// 20,000 remembered paths loads (each path exists, so the configuration
// section's check opens every one): the longest any one audio block could
// wait for the load. The figure is reported as the iteration's time.
#include "plugin/SkarnFx.h"

#include "plugin/program/ConfigurationSection.h"
#include "plugin/program/SkarnFxProgram.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRememberedPaths = 20000;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A program file naming kRememberedPaths existing files, in a folder of its
// own that goes with it.
class ManyPathsFile {
public:
    ManyPathsFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "skarn-bench-paths-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder = pattern;
        const std::string named = folder + "/named.txt";
        WriteText(named, "x");
        Morvane::SkarnFxProgram program;
        program.name = "Many Paths";
        std::string text = program.FileText("");
        text += std::string(Morvane::ConfigText::kHeader) + "\n";
        for (int i = 0; i < kRememberedPaths; ++i)
            Morvane::ConfigText::AppendLine(text, Morvane::ConfigText::kLastProgramFile, named);
        path = folder + "/many.txt";
        WriteText(path, text);
    }
    ~ManyPathsFile()
    {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    ManyPathsFile(const ManyPathsFile&) = delete;
    ManyPathsFile& operator=(const ManyPathsFile&) = delete;

    std::string folder;
    std::string path;
};

// A thread that wants the mutex again and again while the load runs; it spins
// on try_lock rather than sleeping in the lock, so the figure is the hold and
// not the time a woken thread takes to run again.
void BM_LongestMutexHoldWhileLoadingManyPaths(benchmark::State& state)
{
    ManyPathsFile file;
    if (file.path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    SkarnFx fx(IPlugInstanceInfo{});
    fx.SetStreamFormat(48000.0, 256);
    for (auto _ : state) {
        std::atomic<bool> done{false};
        Clock::duration longest{0};
        std::thread prober([&] {
            IPlugMutex& mutex = fx.Mutex();
            while (!done.load()) {
                const Clock::time_point asked = Clock::now();
                while (!mutex.try_lock()) {
                }
                mutex.unlock();
                longest = std::max(longest, Clock::now() - asked);
                std::this_thread::yield();
            }
        });
        const bool loaded = fx.LoadProgramFile(file.path.c_str());
        done = true;
        prober.join();
        if (!loaded) {
            state.SkipWithError("the program file did not load");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(longest).count());
    }
}
BENCHMARK(BM_LongestMutexHoldWhileLoadingManyPaths)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

} // namespace

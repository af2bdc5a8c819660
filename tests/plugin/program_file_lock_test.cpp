// Loading a program file reads it, parses it and checks the paths its
// configuration section names outside the plug-in mutex: a file that names
// thousands of remembered paths never keeps an audio block waiting.
#include "plugin/SkarnFx.h"

#include "plugin/program/ConfigurationSection.h"
#include "plugin/program/SkarnFxProgram.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRememberedPaths = 20000;

// A program and a configuration section that names kRememberedPaths program
// files, each of which exists (so the section's check opens every one).
std::string ProgramWithManyPaths(const SkarnTest::TempFolder& folder)
{
    const std::string named = folder.PathOf("named.txt");
    SkarnTest::WriteFileText(named, "x");
    Morvane::SkarnFxProgram program;
    program.name = "Many Paths";
    std::string text = program.FileText("");
    text += std::string(Morvane::ConfigText::kHeader) + "\n";
    for (int i = 0; i < kRememberedPaths; ++i)
        Morvane::ConfigText::AppendLine(text, Morvane::ConfigText::kLastProgramFile, named);
    Morvane::ConfigText::AppendLine(text, Morvane::ConfigText::kVisibleTab, "2");
    const std::string path = folder.PathOf("many.txt");
    SkarnTest::WriteFileText(path, text);
    return path;
}

// The longest time a thread that wants the mutex waited while one load ran.
// It spins on try_lock rather than sleeping in the lock, so the figure is the
// hold and not the time a woken thread takes to run again.
std::chrono::microseconds LongestWaitDuringLoad(SkarnFx& fx, const std::string& path)
{
    std::atomic<bool> done{false};
    std::chrono::microseconds longest{0};
    std::thread prober([&] {
        IPlugMutex& mutex = fx.Mutex();
        while (!done.load()) {
            const Clock::time_point asked = Clock::now();
            while (!mutex.try_lock()) {
            }
            mutex.unlock();
            const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked);
            longest = std::max(longest, waited);
            std::this_thread::yield();
        }
    });
    EXPECT_TRUE(fx.LoadProgramFile(path.c_str()));
    done = true;
    prober.join();
    return longest;
}

TEST(ProgramFileLock, AFileNamingTwentyThousandPathsHoldsTheMutexBriefly)
{
    SkarnTest::TempFolder folder("skarn-many-paths");
    const std::string path = ProgramWithManyPaths(folder);
    SkarnFx fx(IPlugInstanceInfo{});
    ASSERT_TRUE(fx.SetStreamFormat(48000.0, 256));

    // The best of three loads, so one descheduling of the prober on a busy
    // machine does not count as a hold.
    std::chrono::microseconds best = std::chrono::microseconds::max();
    for (int run = 0; run < 3; ++run) best = std::min(best, LongestWaitDuringLoad(fx, path));
    EXPECT_LE(best.count(), 1000);

    EXPECT_EQ(fx.GetPresetName(fx.GetCurrentPresetIndex()), "Many Paths");
    EXPECT_EQ(fx.Configuration().VisibleTabIndex(), Morvane::ConfigurationSection::kAboutTab);
    EXPECT_EQ(std::string(fx.Configuration().LastProgramFile()), folder.PathOf("named.txt"));
}

} // namespace

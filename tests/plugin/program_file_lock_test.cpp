// Loading a program file reads it, parses it and checks the paths its
// configuration section names outside the plug-in mutex: however long the
// file takes to arrive, an audio block never waits for it. (How long the
// mutex is held while a large file loads is a benchmark's figure.)
#include "plugin/SkarnFx.h"

#include "plugin/program/ConfigurationSection.h"
#include "plugin/program/SkarnFxProgram.h"

#include "TestFiles.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// A file whose reads wait until the test lets them go, as reads from a slow
// disk or a network share do. (The load takes regular files only, so a pipe
// that nobody writes cannot stand in for one.)
struct HeldFile {
    std::atomic<ino_t> inode{0};
    std::atomic<int> readsWaiting{0};
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;

    void Hold(const std::string& path)
    {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        std::lock_guard<std::mutex> lock(mutex);
        held = true;
        inode = st.st_ino;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            held = false;
        }
        released.notify_all();
    }
    void WaitIfHeld(int fd)
    {
        const ino_t wanted = inode.load();
        struct stat st {};
        if (wanted == 0 || fstat(fd, &st) != 0 || st.st_ino != wanted) return;
        std::unique_lock<std::mutex> lock(mutex);
        ++readsWaiting;
        released.wait(lock, [this] { return !held; });
    }
};

HeldFile heldFile;

} // namespace

// The program's own read() in front of the C library's.
extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    heldFile.WaitIfHeld(fd);
    return syscall(SYS_read, fd, buffer, size);
}

namespace {

constexpr int kFrames = 256;
constexpr int kBlocks = 100;

std::string ProgramText(const SkarnTest::TempFolder& folder)
{
    Morvane::SkarnFxProgram program;
    program.name = "Slowly Read";
    std::string text = program.FileText("");
    text += std::string(Morvane::ConfigText::kHeader) + "\n";
    Morvane::ConfigText::AppendLine(text, Morvane::ConfigText::kLastProgramFile, folder.PathOf("named.txt"));
    Morvane::ConfigText::AppendLine(text, Morvane::ConfigText::kVisibleTab, "2");
    return text;
}

// While the load waits in the read of its file, an audio thread takes the
// mutex for each of its blocks.
TEST(ProgramFileLock, BlocksRunWhileTheProgramFileIsStillBeingRead)
{
    SkarnTest::TempFolder folder("skarn-held-program");
    SkarnTest::WriteFileText(folder.PathOf("named.txt"), "x");
    const std::string path = folder.PathOf("program.txt");
    SkarnTest::WriteFileText(path, ProgramText(folder));
    heldFile.Hold(path);

    SkarnFx fx(IPlugInstanceInfo{});
    ASSERT_TRUE(fx.SetStreamFormat(48000.0, kFrames));
    std::atomic<bool> loaded{false};
    bool read = false;
    std::thread loader([&] {
        read = fx.LoadProgramFile(path.c_str());
        loaded = true;
    });
    EXPECT_TRUE(SkarnTest::WaitUntil([] { return heldFile.readsWaiting.load() > 0; })) << "the load never read";

    std::atomic<int> blocks{0};
    std::thread audio([&] {
        double in[2][kFrames] = {}, out[2][kFrames] = {};
        const double* ins[2] = {in[0], in[1]};
        double* outs[2] = {out[0], out[1]};
        for (; blocks.load() < kBlocks; ++blocks) {
            IPlugBase::ProcessScope scope(fx);
            fx.ProcessReplacing(ins, 2, outs, 2, kFrames);
        }
    });
    EXPECT_TRUE(SkarnTest::WaitUntil([&] { return blocks.load() == kBlocks; }))
        << "the audio thread waited for the read: " << blocks.load() << " blocks";
    EXPECT_FALSE(loaded.load()) << "the load ended without its file";

    heldFile.Release();
    audio.join();
    loader.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(fx.GetPresetName(fx.GetCurrentPresetIndex()), "Slowly Read");
    EXPECT_EQ(fx.Configuration().VisibleTabIndex(), Morvane::ConfigurationSection::kAboutTab);
}

} // namespace

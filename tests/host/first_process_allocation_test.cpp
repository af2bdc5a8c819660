// A host may run process from a thread the module has never seen: that first
// call allocates nothing either (no thread-local storage of the module's to
// set up). malloc itself is counted here, so allocations the C library makes
// on the module's behalf count too.
#include "ProcessCall.h"
#include "Vst3Fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKARN_COUNTS_MALLOC 0
#else
#define SKARN_COUNTS_MALLOC 1
#endif

#if SKARN_COUNTS_MALLOC
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

namespace {
thread_local bool gCounting = false;
thread_local long gCounted = 0;
} // namespace

extern "C" void* malloc(std::size_t size)
{
    if (gCounting) ++gCounted;
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    if (gCounting) ++gCounted;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, std::size_t size)
{
    if (gCounting) ++gCounted;
    return __libc_realloc(p, size);
}
#endif

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

constexpr int kFrames = 128;

#if SKARN_COUNTS_MALLOC
// One process call with buffers on the stack: the host side allocates nothing.
void ProcessOnce(IAudioProcessor* processor)
{
    float left[kFrames] = {}, right[kFrames] = {}, outLeft[kFrames] = {}, outRight[kFrames] = {};
    const float* ins[2] = {left, right};
    float* outs[2] = {outLeft, outRight};
    ProcessCall<float>(ins, outs, kFrames).Run(processor);
}
#endif

using FirstProcessTest = Vst3ModuleTest;

TEST_F(FirstProcessTest, AFreshThreadsFirstProcessCallAllocatesNothing)
{
#if !SKARN_COUNTS_MALLOC
    GTEST_SKIP() << "the sanitizers own malloc";
#else
    auto plugin = RunningPlugin(44100.0, kFrames);
    ProcessOnce(plugin->Processor()); // the instance's own first block, on this thread
    long counted = -1;
    std::thread fresh([&] {
        gCounting = true;
        ProcessOnce(plugin->Processor());
        gCounting = false;
        counted = gCounted;
    });
    fresh.join();
    EXPECT_EQ(counted, 0);
#endif
}

} // namespace

// A VST 2 host setting a whole bank (effSetChunk) beside a running audio
// thread: how long the load holds the plug-in mutex (only the slots are put
// in place and the current program recalled under it; target: under 0.5 ms),
// and how many blocks of a paced 64-frame audio thread at 48 kHz (at a
// real-time priority where the system allows it, as a host's) overran their
// period while 40 banks loaded (expected 0 on a quiet machine).
#include "platform/iplug/IPlugVST.h"
#include "platform/iplug/Vst2Chunks.h"
#include "plugin/SkarnFx.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kFrames = 64;
constexpr double kRate = 48000.0;
constexpr int kBanks = 40;

std::unique_ptr<SkarnFx> NewCore()
{
    return std::make_unique<SkarnFx>(IPlugInstanceInfo{EPlugFormat::VST2});
}

VstIntPtr SilentHost(AEffect*, int, int, VstIntPtr, void*, float)
{
    return 0;
}

// A bank whose slots all differ from the factory's, so every slot is new.
ByteChunk SomeBank()
{
    auto fx = NewCore();
    for (int p = 0; p < fx->NPresets(); ++p) {
        fx->RecallPreset(p);
        fx->SetParameterFromHost(43, 0.3 + 0.005 * p);
        fx->ModifyCurrentPreset();
    }
    fx->RecallPreset(0);
    ByteChunk bank;
    Vst2Chunks::GetBankChunk(*fx, &bank);
    return bank;
}

void BM_BankLoadMutexHold(benchmark::State& state)
{
    const ByteChunk bank = SomeBank();
    auto fx = NewCore();
    fx->SetStreamFormat(kRate, kFrames);
    std::vector<IPreset> slots;
    for (auto _ : state) {
        state.PauseTiming();
        slots.clear();
        if (!Vst2Chunks::ReadBank(*fx, bank.Bytes(), bank.Size(), &slots)) state.SkipWithError("bank refused");
        state.ResumeTiming();
        fx->SwapPresets(slots);
    }
}
BENCHMARK(BM_BankLoadMutexHold)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole effSetChunk of a bank, as the host's thread sees it.
void BM_BankLoad(benchmark::State& state)
{
    ByteChunk bank = SomeBank();
    AEffect* effect = (new IPlugVST(NewCore(), &SilentHost))->Effect();
    for (auto _ : state) {
        const VstIntPtr taken =
            effect->dispatcher(effect, effSetChunk, 0, bank.Size(), const_cast<std::uint8_t*>(bank.Bytes()), 0.0f);
        if (taken != 1) state.SkipWithError("bank refused");
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}
BENCHMARK(BM_BankLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// A host's audio thread runs at a real-time priority, where the system allows
// it (SCHED_FIFO): it then pre-empts every thread of normal priority, the
// bank-loading one included, and waits for the plug-in mutex only as long as
// the hold itself because the mutex lends the holder its priority. True when
// the calling thread now runs so.
bool RunAtRealTimePriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

// 40 bank loads beside an audio thread that processes a 64-frame block every
// 64 / 48000 s; a block overruns when its process call ends after the start
// of the next period. Counters: overrun blocks, blocks run, the longest
// process call (ms), and whether the audio thread ran at a real-time priority
// (1) or, where the system refused, at normal priority (0).
void BM_BankLoadsBesideAudio(benchmark::State& state)
{
    ByteChunk bank = SomeBank();
    for (auto _ : state) {
        AEffect* effect = (new IPlugVST(NewCore(), &SilentHost))->Effect();
        effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
        effect->dispatcher(effect, effSetBlockSize, 0, kFrames, nullptr, 0.0f);
        effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
        std::atomic<bool> stop{false};
        int overruns = 0;
        int blocks = 0;
        double longest = 0.0;
        bool realTime = false;
        std::thread audio([&] {
            realTime = RunAtRealTimePriority();
            std::vector<float> in[2] = {std::vector<float>(kFrames, 0.1f), std::vector<float>(kFrames, -0.1f)};
            std::vector<float> out[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
            float* ins[2] = {in[0].data(), in[1].data()};
            float* outs[2] = {out[0].data(), out[1].data()};
            const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrames / kRate));
            auto start = std::chrono::steady_clock::now();
            while (!stop.load(std::memory_order_relaxed)) {
                effect->processReplacing(effect, ins, outs, kFrames);
                const auto end = std::chrono::steady_clock::now();
                longest = std::max(longest, std::chrono::duration<double, std::milli>(end - start).count());
                ++blocks;
                start += period;
                if (end > start) {
                    ++overruns;
                    start = end;
                }
                std::this_thread::sleep_until(start);
            }
        });
        for (int i = 0; i < kBanks; ++i) {
            effect->dispatcher(effect, effSetChunk, 0, bank.Size(), const_cast<std::uint8_t*>(bank.Bytes()), 0.0f);
        }
        stop.store(true);
        audio.join();
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        state.counters["overruns"] = overruns;
        state.counters["blocks"] = blocks;
        state.counters["longest_block_ms"] = longest;
        state.counters["real_time_audio"] = realTime ? 1 : 0;
    }
}
BENCHMARK(BM_BankLoadsBesideAudio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

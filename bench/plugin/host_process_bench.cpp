// The whole chain with every unit on, through the VST 3 adapter's process
// call as a host makes it: an instance from the module's factory, 32-bit
// stereo buffers, the process context, an input and an output parameter
// change list, at the block sizes hosts run. The small blocks show what a
// call costs besides its frames. Targets (per stereo frame): at most 300 ns
// at 1 frame, 90 ns at 16, 75 ns at 64, and no slower than the chain's
// 256-frame figure through the adapter.
#include "FixedParameterChanges.h"
#include "InProcessPlugin.h"
#include "ProcessCall.h"
#include "bench/plugin/FullChainSettings.h"
#include "bench/support/PerFrame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <exception>
#include <vector>

namespace {

using SkarnTest::FixedChanges;
using SkarnTest::InProcessPlugin;
using SkarnTest::ProcessCall;

constexpr double kRate = 48000.0;
constexpr int kMaxBlock = 1024;
constexpr double kTempo = 120.0;
// Frames played before timing: past every parameter glide.
constexpr int kSettleFrames = 32768;

struct StereoSignal {
    explicit StereoSignal(int frames)
    {
        for (int c = 0; c < 2; ++c) {
            in[c].resize(static_cast<std::size_t>(frames));
            out[c].resize(static_cast<std::size_t>(frames));
            for (int i = 0; i < frames; ++i)
                in[c][static_cast<std::size_t>(i)] = static_cast<float>(0.7 * std::sin(0.02 * i + c));
        }
    }
    std::vector<float> in[2];
    std::vector<float> out[2];
};

void BM_HostProcess(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    try {
        InProcessPlugin plugin(kRate, kMaxBlock);
        StereoSignal signal(frames);
        const float* in[2] = {signal.in[0].data(), signal.in[1].data()};
        float* out[2] = {signal.out[0].data(), signal.out[1].data()};
        FixedChanges inChanges;
        FixedChanges outChanges;
        for (auto [id, value] : SkarnBench::kEveryUnitOn)
            inChanges.Add(static_cast<Steinberg::Vst::ParamID>(id), value);
        auto call = [&] {
            outChanges.Clear();
            ProcessCall<float> process(in, out, frames);
            process.WithContext(kRate, kTempo).WithChanges(&inChanges, &outChanges).Run(&plugin.Processor());
        };
        call();
        inChanges.Clear();
        for (int played = frames; played < kSettleFrames; played += frames) call();
        for (auto _ : state) {
            call();
            benchmark::DoNotOptimize(out[0]);
            benchmark::ClobberMemory();
        }
        SkarnBench::ReportPerFrame(state, frames);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_HostProcess)->ArgName("block")->Arg(1)->Arg(16)->Arg(32)->Arg(64)->Arg(256);

} // namespace

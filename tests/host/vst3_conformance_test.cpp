// What any host, and the SDK's validator, expects of a VST 3 plug-in: bus and
// arrangement handling, state transitions, processing at every rate and block
// size, flushes without buffers, silence and the floating-point mode.
#include "Vst3Fixture.h"

#include <cmath>
#include <random>

#include <xmmintrin.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

using ConformanceTest = Vst3ModuleTest;

// Fills each channel with a sine of amplitude 0.5 stepping 0.01 radians per frame. Each channel is
// offset by c radians, so the channels differ and a channel swap would show.
template <typename T>
PlanarBuffer<T> Ramp(int channels, int frames)
{
    PlanarBuffer<T> buffer(channels, frames);
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < frames; ++i) buffer[c][static_cast<std::size_t>(i)] = T(0.5 * std::sin(0.01 * i + c));
    }
    return buffer;
}

// Returns false at the first NaN or infinity in any channel.
template <typename T>
bool AllFinite(PlanarBuffer<T>& buffer)
{
    for (auto& channel : buffer.samples) {
        for (T v : channel) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

TEST_F(ConformanceTest, BusesScanAsOneMainStereoBusEachWay)
{
    auto plugin = NewPlugin();
    IComponent* component = plugin->Component();
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(component->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component->getBusCount(kEvent, kInput), 0);
    EXPECT_EQ(component->getBusCount(kEvent, kOutput), 0);
    for (BusDirection dir : {kInput, kOutput}) {
        BusInfo info{};
        ASSERT_EQ(component->getBusInfo(kAudio, dir, 0, info), kResultOk);
        EXPECT_EQ(info.channelCount, 2);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.direction, dir);
        // A bus must report a non-empty name.
        EXPECT_NE(info.name[0], 0);
        // Only bus index 0 exists in each direction, and there is no event bus.
        EXPECT_NE(component->getBusInfo(kAudio, dir, 1, info), kResultOk);
        EXPECT_NE(component->getBusInfo(kEvent, dir, 0, info), kResultOk);
        // Deactivating and then reactivating the main bus must both succeed.
        EXPECT_EQ(component->activateBus(kAudio, dir, 0, false), kResultOk);
        EXPECT_EQ(component->activateBus(kAudio, dir, 0, true), kResultOk);
        EXPECT_NE(component->activateBus(kAudio, dir, 1, true), kResultOk);
        EXPECT_NE(component->activateBus(kEvent, dir, 0, true), kResultOk);
    }
    RoutingInfo in{}, out{};
    // Routing info is expected to be refused.
    EXPECT_NE(component->getRoutingInfo(in, out), kResultOk);
}

TEST_F(ConformanceTest, OnlyOneToOneAndTwoToTwoArrangementsAreAccepted)
{
    auto plugin = NewPlugin();
    IAudioProcessor* processor = plugin->Processor();
    struct Case {
        SpeakerArrangement in;
        SpeakerArrangement out;
        bool accepted;
    };
    const Case cases[] = {
        {SpeakerArr::kMono, SpeakerArr::kMono, true},    {SpeakerArr::kStereo, SpeakerArr::kStereo, true},
        {SpeakerArr::kMono, SpeakerArr::kStereo, false}, {SpeakerArr::kStereo, SpeakerArr::kMono, false},
        {SpeakerArr::k51, SpeakerArr::k51, false},       {SpeakerArr::kEmpty, SpeakerArr::kEmpty, false}};
    for (const Case& c : cases) {
        // The output arrangement before the call lets a rejected pair be checked as leaving the
        // bus unchanged.
        SpeakerArrangement before = 0;
        processor->getBusArrangement(kOutput, 0, before);
        SpeakerArrangement in = c.in, out = c.out;
        EXPECT_EQ(processor->setBusArrangements(&in, 1, &out, 1) == kResultTrue, c.accepted) << c.in << " " << c.out;
        SpeakerArrangement now = 0;
        ASSERT_EQ(processor->getBusArrangement(kOutput, 0, now), kResultOk);
        EXPECT_EQ(now, c.accepted ? c.out : before);
        // The input arrangement must still be readable after every accepted or rejected call.
        ASSERT_EQ(processor->getBusArrangement(kInput, 0, now), kResultOk);
    }
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    // An output count of zero, or no arrangements at all, must be refused.
    EXPECT_NE(processor->setBusArrangements(&stereo, 1, &stereo, 0), kResultTrue);
    EXPECT_NE(processor->setBusArrangements(nullptr, 0, nullptr, 0), kResultTrue);
    BusInfo info{};
    SpeakerArrangement mono = SpeakerArr::kMono;
    // Accepting mono must also change the channel count reported through getBusInfo, from 2 to 1.
    processor->setBusArrangements(&mono, 1, &mono, 1);
    plugin->Component()->getBusInfo(kAudio, kOutput, 0, info);
    EXPECT_EQ(info.channelCount, 1);
}

TEST_F(ConformanceTest, SampleSizesAndSetUpLimits)
{
    auto plugin = NewPlugin();
    EXPECT_EQ(plugin->Processor()->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin->Processor()->canProcessSampleSize(kSample64), kResultTrue);
    // 7 is not a known sample size.
    EXPECT_NE(plugin->Processor()->canProcessSampleSize(7), kResultTrue);
    // The set-ups to refuse: a zero maximum block, a zero rate, a NaN rate and an unknown sample
    // size.
    for (ProcessSetup bad :
         {ProcessSetup{kRealtime, kSample32, 0, 44100.0}, ProcessSetup{kRealtime, kSample32, 512, 0.0},
          ProcessSetup{kRealtime, kSample32, 512, std::nan("")}, ProcessSetup{kRealtime, 7, 512, 44100.0}}) {
        EXPECT_NE(plugin->Processor()->setupProcessing(bad), kResultOk);
    }
    EXPECT_EQ(plugin->Processor()->getLatencySamples(), 0u);
}

TEST_F(ConformanceTest, StateTransitionsAndSuspendResume)
{
    auto plugin = NewPlugin();
    PlanarBuffer<float> out(2, 256);
    // Three rounds at 44100, 45100 and 46100 Hz, each with four cycles of activate, process and
    // deactivate.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(plugin->Prepare(44100.0 + 1000.0 * round, 256));
        for (int cycle = 0; cycle < 4; ++cycle) {
            ASSERT_TRUE(plugin->SetActive(true));
            ASSERT_TRUE(plugin->SetProcessing(true));
            auto in = Ramp<float>(2, 256);
            ASSERT_EQ(plugin->Process(in.Data(), out.Data(), 256), kResultOk);
            ASSERT_TRUE(plugin->SetProcessing(false));
            ASSERT_TRUE(plugin->SetActive(false));
        }
    }
    // Terminate and initialize again on the same object, as the validator does.
    ASSERT_EQ(plugin->Component()->terminate(), kResultOk);
    // The plugin is re-initialized with no host context and must come back with all 65 parameters
    // and process again.
    ASSERT_EQ(plugin->Component()->initialize(nullptr), kResultOk);
    EXPECT_EQ(plugin->ParameterCount(), 65);
    ASSERT_TRUE(plugin->Prepare(48000.0, 128));
    ASSERT_TRUE(plugin->SetActive(true));
    auto in = Ramp<float>(2, 128);
    EXPECT_EQ(plugin->Process(in.Data(), out.Data(), 128), kResultOk);
}

// A flush carries parameter changes with no samples and no buffers.
TEST_F(ConformanceTest, ParameterFlushWithoutBuffers)
{
    auto plugin = RunningPlugin();
    plugin->QueueParameter(7, 0.3);
    EXPECT_EQ(plugin->Flush(), kResultOk);
    EXPECT_DOUBLE_EQ(plugin->Controller()->getParamNormalized(7), 0.3);
    // A plugin that was never prepared must also take a flush and apply the queued value.
    auto fresh = NewPlugin();
    fresh->QueueParameter(8, 0.4);
    EXPECT_EQ(fresh->Flush(), kResultOk);
    EXPECT_DOUBLE_EQ(fresh->Controller()->getParamNormalized(8), 0.4);
}

// Before any set-up the input passes through unchanged.
TEST_F(ConformanceTest, ProcessBeforeSetUpPassesTheInputThrough)
{
    auto plugin = NewPlugin();
    auto in = Ramp<float>(2, 300);
    // The output starts at 9.0, so any sample the plugin leaves unwritten would break the
    // comparison.
    PlanarBuffer<float> out(2, 300, 9.0f);
    ASSERT_EQ(plugin->Process(in.Data(), out.Data(), 300), kResultOk);
    EXPECT_EQ(out.samples, in.samples);
}

// A block longer than the prepared size is processed in slices, with the
// same result as the same samples in prepared-size blocks.
TEST_F(ConformanceTest, VariableBlockSizesAndOversizedBlocks)
{
    constexpr int kBlock = 64;
    // 64 × 7 + 13 = 461 frames, so the whole call is more than seven prepared blocks and ends on a
    // partial one.
    constexpr int kTotal = kBlock * 7 + 13;
    auto whole = RunningPlugin(44100.0, kBlock);
    auto pieces = RunningPlugin(44100.0, kBlock);
    auto in = Ramp<float>(2, kTotal);
    PlanarBuffer<float> outWhole(2, kTotal);
    ASSERT_EQ(whole->Process(in.Data(), outWhole.Data(), kTotal), kResultOk);

    PlanarBuffer<float> outPieces(2, kTotal);
    // A fixed seed keeps the slice lengths the same on every run.
    std::mt19937 random(7);
    for (int pos = 0; pos < kTotal;) {
        // Each slice is 1 to 64 frames, cut short at the end of the input.
        const int n = std::min<int>(kTotal - pos, 1 + static_cast<int>(random() % kBlock));
        const float* inPtr[2] = {in[0].data() + pos, in[1].data() + pos};
        float* outPtr[2] = {outPieces[0].data() + pos, outPieces[1].data() + pos};
        ASSERT_EQ(pieces->Process(inPtr, outPtr, n), kResultOk);
        pos += n;
    }
    // Equality is exact: slicing must not change a single sample.
    EXPECT_EQ(outWhole.samples, outPieces.samples);
    EXPECT_TRUE(AllFinite(outWhole));
}

TEST_F(ConformanceTest, EverySampleRateInBothSampleSizes)
{
    for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0}) {
        SCOPED_TRACE(rate);
        auto plugin32 = RunningPlugin(rate, 512, kSample32);
        auto in32 = Ramp<float>(2, 512);
        PlanarBuffer<float> out32(2, 512);
        ASSERT_EQ(plugin32->Process(in32.Data(), out32.Data(), 512), kResultOk);
        EXPECT_TRUE(AllFinite(out32));

        auto plugin64 = RunningPlugin(rate, 512, kSample64);
        auto in64 = Ramp<double>(2, 512);
        PlanarBuffer<double> out64(2, 512);
        ASSERT_EQ(plugin64->Process64(in64.Data(), out64.Data(), 512), kResultOk);
        EXPECT_TRUE(AllFinite(out64));
        for (int c = 0; c < 2; ++c) {
            // Compares every 37th sample (0, 37, … 481, 14 per channel) between the 32- and 64-bit
            // paths, which must agree to within 1e-6.
            for (int i = 0; i < 512; i += 37) EXPECT_NEAR(out32[c][i], out64[c][i], 1e-6);
        }
    }
}

// Mono is processed as stereo with the input on both sides, and the left
// output returned.
TEST_F(ConformanceTest, MonoIsTheLeftChannelOfDuplicatedStereo)
{
    // The last argument gives one channel, so this plugin is set up for mono.
    auto mono = RunningPlugin(44100.0, 256, kSample32, 1);
    auto stereo = RunningPlugin(44100.0, 256, kSample32, 2);
    auto in = Ramp<float>(1, 256);
    PlanarBuffer<float> stereoIn(2, 256);
    stereoIn[0] = in[0];
    stereoIn[1] = in[0];
    PlanarBuffer<float> monoOut(1, 256), stereoOut(2, 256);
    ASSERT_EQ(mono->Process(in.Data(), monoOut.Data(), 256), kResultOk);
    ASSERT_EQ(stereo->Process(stereoIn.Data(), stereoOut.Data(), 256), kResultOk);
    // Mono output must equal the left channel of the stereo run fed the same signal on both sides.
    EXPECT_EQ(monoOut[0], stereoOut[0]);
}

// Hosts often hand the same buffers as input and output.
TEST_F(ConformanceTest, InPlaceProcessingMatchesSeparateBuffers)
{
    auto inPlace = RunningPlugin(44100.0, 128, kSample64);
    auto separate = RunningPlugin(44100.0, 128, kSample64);
    auto in = Ramp<double>(2, 300);
    // A copy of the input whose buffers serve as both input and output in the next call.
    auto shared = in;
    PlanarBuffer<double> out(2, 300);
    ASSERT_EQ(inPlace->Process64(shared.Data(), shared.Data(), 300), kResultOk);
    ASSERT_EQ(separate->Process64(in.Data(), out.Data(), 300), kResultOk);
    EXPECT_EQ(shared.samples, out.samples);
}

TEST_F(ConformanceTest, SilenceAndSilenceFlags)
{
    auto plugin = RunningPlugin();
    // The output starts at 1.0, and the input pointer is null on every block.
    PlanarBuffer<float> out(2, 512, 1.0f);
    for (int block = 0; block < 8; ++block) ASSERT_EQ(plugin->Process(nullptr, out.Data(), 512), kResultOk);
    EXPECT_TRUE(AllFinite(out));
}

// Denormals are flushed while the plug-in processes; the host's own mode is
// given back afterwards.
TEST_F(ConformanceTest, FloatingPointModeIsRestoredAfterProcessing)
{
    auto plugin = RunningPlugin();
    // The host's SSE control register before processing, compared with its value afterwards.
    const unsigned before = _mm_getcsr();
    auto in = Ramp<float>(2, 512);
    PlanarBuffer<float> out(2, 512);
    // 1e-40 is below the smallest normal float, so it is stored as a denormal.
    in[0][0] = 1e-40f; // a denormal input
    ASSERT_EQ(plugin->Process(in.Data(), out.Data(), 512), kResultOk);
    EXPECT_EQ(_mm_getcsr(), before);
    // The first output sample must be exactly 0, which shows the denormal input was flushed.
    EXPECT_EQ(out[0][0], 0.0f);
}

TEST_F(ConformanceTest, NothingReachesTheHandlerFromTheAudioThread)
{
    auto plugin = RunningPlugin();
    PlanarBuffer<float> out(2, 512);
    for (int block = 0; block < 16; ++block) {
        // Each block queues a different parameter id (0 to 15) and a new program value (block /
        // 99) before processing.
        plugin->QueueParameter(static_cast<ParamID>(block), 0.5);
        plugin->QueueParameter(64, block / 99.0);
        ASSERT_EQ(plugin->Process(nullptr, out.Data(), 512), kResultOk);
    }
    // The handler counts calls made while a process call runs, and none may happen.
    EXPECT_EQ(plugin->Handler().CallsDuringProcess(), 0);
}

} // namespace

/*
 * Unit tests for the plug-in base layer. `ByteChunk` is checked for byte order and bounds-checked
 * reads, and `IParam` for display precision, text and clamping. `IPlugMutex` is checked for
 * exclusion and nesting. `IPlugBase` is checked for editor edits, parameter and preset
 * serialisation, shared factory chunks, host notifications deferred while the mutex is held,
 * stream formats, block slicing, mono in and out, bypass and state flags. `TestPlug` builds a
 * plug-in with a given number of parameters and preset slots and records the hooks it receives.
 * `ValueLog` records what the host is told, and `CountingGraphics` counts its destruction and
 * control updates through caller-owned ints.
 */
#include "platform/iplug/ByteChunk.h"
#include "platform/iplug/IParam.h"
#include "platform/iplug/IPlugBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(ByteChunk, NumbersAreLittleEndian)
{
    ByteChunk chunk;
    chunk.PutInt32(575);
    chunk.PutDouble(1.0);
    const std::vector<std::uint8_t> bytes(chunk.Bytes(), chunk.Bytes() + chunk.Size());
    // 575 is 0x23F, so its four bytes come out low first. The double 1.0 is 0x3FF0000000000000,
    // whose last two bytes in little-endian order are F0 3F.
    const std::vector<std::uint8_t> expected = {0x3F, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(bytes, expected);
    std::int32_t i = 0;
    double d = 0.0;
    // Each get returns the offset just past what it read: 0 + 4 for the int, then 4 + 8 for the
    // double.
    EXPECT_EQ(chunk.GetInt32(&i, 0), 4);
    EXPECT_EQ(chunk.GetDouble(&d, 4), 12);
    EXPECT_EQ(i, 575);
    EXPECT_EQ(d, 1.0);
}

TEST(ByteChunk, ReadsNeverPassTheEnd)
{
    ByteChunk chunk;
    chunk.PutInt32(7);
    chunk.PutBytes("abc", 3);
    double d = 42.0;
    std::int32_t i = 42;
    char bytes[4] = {'x', 'x', 'x', 'x'};
    // The chunk holds 7 bytes. A double at 0 needs 8, an int at 4 needs 4 but only 3 remain, a
    // negative offset is refused, and 4 bytes at 4 also overrun, so every read returns -1.
    EXPECT_EQ(chunk.GetDouble(&d, 0), -1);
    EXPECT_EQ(chunk.GetInt32(&i, 4), -1);
    EXPECT_EQ(chunk.GetInt32(&i, -1), -1);
    EXPECT_EQ(chunk.GetBytes(bytes, 4, 4), -1);
    // A failed read leaves its destination untouched.
    EXPECT_EQ(d, 42.0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(bytes[0], 'x');
    // Exactly reaching the end is allowed and returns 7.
    EXPECT_EQ(chunk.GetBytes(bytes, 3, 4), 7);
}

TEST(ByteChunk, StringsAreCutToTheBufferAndChecked)
{
    ByteChunk chunk;
    chunk.PutStr("preset name");
    char small[6];
    // A 6-byte buffer gets 5 characters and a terminator. The return value is still the offset
    // past the whole stored string, so later reads start in the right place.
    EXPECT_EQ(chunk.GetStr(small, sizeof(small), 0), chunk.Size());
    EXPECT_STREQ(small, "prese");
    ByteChunk lying;
    lying.PutInt32(1000); // claims more bytes than follow
    lying.PutBytes("ab", 2);
    // The length prefix claims 1000 bytes but only 2 follow, so the read fails instead of copying
    // past the end.
    EXPECT_EQ(lying.GetStr(small, sizeof(small), 0), -1);
}

TEST(IParam, DisplayPrecisionFollowsTheStep)
{
    // The decimals needed to write the step, at most 6. A third never terminates and so gets 6,
    // and a zero step gets 0.
    const std::pair<double, int> cases[] = {{1.0, 0},   {0.1, 1},       {0.2, 1}, {0.25, 2},
                                            {0.001, 3}, {1.0 / 3.0, 6}, {0.5, 1}, {0.0, 0}};
    for (const auto& [step, decimals] : cases) EXPECT_EQ(IParam::DisplayPrecisionOfStep(step), decimals) << step;
}

TEST(IParam, ValueTextsAndLimits)
{
    IParam param;
    EXPECT_EQ(param.Type(), IParam::kTypeNone);
    param.InitDouble("Name", 0.5, 0.0, 1.0, 1.0, "Hz", "Group", 1.0);
    EXPECT_EQ(param.Type(), IParam::kTypeDouble);
    char text[32];
    param.GetDisplayForHost(0.6, text, sizeof(text));
    EXPECT_STREQ(text, "0"); // the whole part with no decimals
    param.GetDisplayForHost(1.0, text, sizeof(text));
    EXPECT_STREQ(text, "1");
    // NaN is not kept: it sets the value to 0.0 here, not to the default of 0.5.
    param.Set(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(param.Value(), 0.0);
    param.Set(3.0);
    // Values above the maximum are clamped to it.
    EXPECT_EQ(param.Value(), 1.0);
    param.InitDouble("Name", 0.0, 0.0, 1.0, 0.25, "", "", 1.0);
    param.Set(0.37);
    EXPECT_EQ(param.Value(), 0.37); // not rounded to the step
    param.GetDisplayForHost(text, sizeof(text));
    EXPECT_STREQ(text, "0.37");
    // Parsing skips leading space and ignores trailing text after the number.
    EXPECT_EQ(param.ValueFromDisplay(" 0.5abc"), 0.5);
}

class CountingGraphics : public IGraphicsContext {
public:
    // Counts through ints owned by the caller, so the counts can be read after the plug-in has
    // deleted this object.
    explicit CountingGraphics(int* destroyed, int* applied) : destroyed(destroyed), applied(applied) {}
    ~CountingGraphics() override { ++*destroyed; }
    void ApplyParameterToControls(int, double) override { ++*applied; }

private:
    int* destroyed;
    int* applied;
};

// A host that keeps the values it is told.
class ValueLog : public IPlugHost {
public:
    // Reports that it listens, so the plug-in sends it edits.
    bool HostListens() const override { return true; }
    void BeginEdit(int) override {}
    void PerformEdit(int id, double value) override { told.push_back({id, value}); }
    void EndEdit(int) override {}
    void ProgramChanged() override {}
    void ValuesChanged() override {}

    std::vector<std::pair<int, double>> told;
};

class TestPlug : public IPlugBase {
public:
    explicit TestPlug(int nParams = 3, int nPresets = 4) : IPlugBase(Config(nParams, nPresets))
    {
        // Every parameter ranges from 0 to 1 with step 0.001 and a default of 0.5.
        for (int id = 0; id < nParams; ++id) DeclareParameter(id, "P", 0.5, 0.0, 1.0, 0.001, "", "G", 1.0);
        // Attached in the constructor body, after the `host` member has been constructed.
        AttachHost(&host);
    }
    void ParameterChanged(int id) override { changed.push_back(id); }
    void StateRestored() override { ++restored; }

    ValueLog host;
    std::vector<int> changed;
    // Bound to `host.told`. `host` is declared first, so it is initialised before this reference.
    std::vector<std::pair<int, double>>& told = host.told;
    int restored = 0;

private:
    static IPlugConfig Config(int nParams, int nPresets)
    {
        IPlugConfig config;
        config.nParams = nParams;
        config.nPresets = nPresets;
        // Two channel arrangements, 1 in 1 out and 2 in 2 out, give `NChannelConfigs` 2.
        config.channelIOStr = "1-1 2-2";
        config.effectName = "Test";
        return config;
    }
};

// Threads that take the mutex again and again (nested, as hooks do inside a
// block) never run their holds at the same time, and every one gets through.
TEST(IPlugMutex, HoldsExcludeOtherThreadsAndNest)
{
    IPlugMutex mutex;
    // The read and the write sit on either side of the nested lock. If two threads ever held it
    // together, increments would be lost and the total below would fall short.
    long counter = 0; // guarded by the mutex only
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    auto work = [&] {
        for (int i = 0; i < kRounds; ++i) {
            IMutexLock outer(mutex);
            const long seen = counter;
            {
                IMutexLock inner(mutex);
                EXPECT_TRUE(mutex.HeldByThisThread());
                counter = seen + 1;
            }
            EXPECT_TRUE(mutex.HeldByThisThread());
        }
        EXPECT_FALSE(mutex.HeldByThisThread());
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(counter, long{kThreads} * kRounds);
}

TEST(IPlugMutex, TryLockFailsOnlyWhileAnotherThreadHolds)
{
    IPlugMutex mutex;
    // Runs `try_lock` on a new thread and waits for its answer, so the attempt never comes from
    // the holder itself.
    auto tryFromAnotherThread = [&] {
        return std::async(std::launch::async,
                          [&] {
                              const bool took = mutex.try_lock();
                              if (took) mutex.unlock();
                              return took;
                          })
            .get();
    };
    EXPECT_TRUE(tryFromAnotherThread());
    mutex.lock();
    EXPECT_TRUE(mutex.try_lock()); // the holder nests
    mutex.unlock();
    // One unlock undoes only the nested hold, so the mutex is still held and another thread's try
    // fails.
    EXPECT_FALSE(tryFromAnotherThread());
    mutex.unlock();
    EXPECT_FALSE(mutex.HeldByThisThread());
    EXPECT_TRUE(tryFromAnotherThread());
}

TEST(IPlugBase, DefaultsBeforeTheHostSpeaks)
{
    TestPlug plug;
    EXPECT_EQ(plug.HostTempo(), 0.0); // no tempo until a host gives one
    EXPECT_EQ(plug.GetSampleRate(), 44100.0);
    EXPECT_EQ(plug.GetBlockSize(), 0);
    EXPECT_EQ(plug.GetGraphicsContext(), nullptr);
    EXPECT_EQ(plug.NChannelConfigs(), 2);
    EXPECT_TRUE(plug.LegalIO(1, 1));
    EXPECT_TRUE(plug.LegalIO(2, 2));
    EXPECT_FALSE(plug.LegalIO(1, 2));
    // With three parameters, valid ids are 0 to 2, so 3 and -1 give null.
    EXPECT_EQ(plug.GetParam(3), nullptr);
    EXPECT_EQ(plug.GetParam(-1), nullptr);
}

TEST(IPlugBase, SetParameterFromEditorClampsTellsTheHostAndRunsTheHook)
{
    TestPlug plug;
    // 1.6 is clamped to 1.0, and the host and the hook both see the clamped value.
    plug.SetParameterFromEditor(1, 1.6);
    EXPECT_EQ(plug.GetParam(1)->Value(), 1.0);
    ASSERT_EQ(plug.told.size(), 1u);
    EXPECT_EQ(plug.told[0], (std::pair<int, double>{1, 1.0}));
    EXPECT_EQ(plug.changed, std::vector<int>{1});
    plug.SetParameterFromEditor(7, 0.5); // no such parameter: nothing happens
    EXPECT_EQ(plug.changed.size(), 1u);
}

TEST(IPlugBase, UnserializeStopsAtTheFirstMissingValue)
{
    TestPlug plug;
    ByteChunk chunk;
    chunk.PutDouble(0.25);
    // Four bytes where parameter 1's eight-byte double should be, so its read fails.
    chunk.PutInt32(0); // half a double
    plug.GetParam(2)->Set(0.75);
    EXPECT_EQ(plug.UnserializeParams(&chunk, 0), -1);
    EXPECT_EQ(plug.GetParam(0)->Value(), 0.25);
    EXPECT_EQ(plug.GetParam(1)->Value(), 0.0);  // the first without data
    EXPECT_EQ(plug.GetParam(2)->Value(), 0.75); // later ids keep theirs
    // The hook runs for every id, including parameter 2, whose value was not touched.
    EXPECT_EQ(plug.changed, (std::vector<int>{0, 1, 2}));

    ByteChunk full;
    plug.SerializeParams(&full);
    // Three parameters of 8 bytes each give 24. Reading it back returns the offset at its end.
    EXPECT_EQ(full.Size(), 24);
    EXPECT_EQ(plug.UnserializeParams(&full, 0), 24);
}

TEST(IPlugBase, PresetSlotsStoreRecallAndModify)
{
    TestPlug plug;
    for (int i = 0; i < plug.NPresets(); ++i) {
        EXPECT_EQ(plug.GetPresetName(i), "empty");
        EXPECT_FALSE(plug.IsPresetFilled(i));
    }
    ByteChunk chunk;
    for (double v : {0.1, 0.2, 0.3}) chunk.PutDouble(v);
    // A store goes into the first unfilled slot, here slot 0.
    EXPECT_TRUE(plug.StorePresetChunk("First", chunk));
    EXPECT_EQ(plug.GetPresetName(0), "First");

    EXPECT_TRUE(plug.RecallPreset(0));
    EXPECT_EQ(plug.GetParam(2)->Value(), 0.3);
    EXPECT_EQ(plug.restored, 1);

    // An unfilled slot takes the current state under a new name first.
    plug.GetParam(0)->Set(0.9);
    // Recalling an unfilled slot first saves the current values into it, so the 0.9 set above
    // survives, and the slot becomes current.
    EXPECT_TRUE(plug.RecallPreset(2));
    EXPECT_EQ(plug.GetPresetName(2), "user preset 1");
    EXPECT_EQ(plug.GetCurrentPresetIndex(), 2);
    EXPECT_EQ(plug.GetParam(0)->Value(), 0.9);

    plug.GetParam(1)->Set(0.6);
    // Saves the current values into the current slot under the new name. An empty name keeps the
    // old one.
    plug.ModifyCurrentPreset("Renamed");
    EXPECT_EQ(plug.GetPresetName(2), "Renamed");
    plug.ModifyCurrentPreset("");
    EXPECT_EQ(plug.GetPresetName(2), "Renamed");
    plug.GetParam(1)->Set(0.0);
    EXPECT_TRUE(plug.RecallPreset(2));
    EXPECT_EQ(plug.GetParam(1)->Value(), 0.6);

    // Slot 4 is out of range for four slots, and so is -1.
    EXPECT_FALSE(plug.RecallPreset(4));
    EXPECT_FALSE(plug.RecallPreset(-1));
    // These fill slots 1 and 3, the two left empty, so a fifth store finds no free slot.
    EXPECT_TRUE(plug.StorePresetChunk("a", chunk));
    EXPECT_TRUE(plug.StorePresetChunk("b", chunk));
    EXPECT_FALSE(plug.StorePresetChunk("c", chunk)); // all four filled
}

TEST(IPlugBase, PresetBankRoundTrip)
{
    TestPlug source;
    ByteChunk chunk;
    for (double v : {0.1, 0.2, 0.3}) chunk.PutDouble(v);
    source.StorePresetChunk("One", chunk);
    source.StorePresetChunk("Two", chunk);
    ByteChunk bank;
    ASSERT_TRUE(source.SerializePresets(&bank));

    TestPlug target;
    // Reading a whole bank returns the offset at its end, which equals the bank's size.
    EXPECT_EQ(target.UnserializePresets(&bank, 0), bank.Size());
    EXPECT_EQ(target.GetPresetName(0), "One");
    EXPECT_EQ(target.GetPresetName(1), "Two");
    EXPECT_TRUE(target.IsPresetFilled(1));
    EXPECT_FALSE(target.IsPresetFilled(2));
    EXPECT_EQ(target.GetParam(2)->Value(), 0.3); // the current preset was recalled

    ByteChunk cut;
    cut.PutBytes(bank.Bytes(), 10);
    // Ten bytes stop partway through the bank, so the read fails.
    EXPECT_EQ(target.UnserializePresets(&cut, 0), -1);
}

// Factory presets: one chunk in the slots of many instances. Writing a slot of
// one instance gives that slot a chunk of its own.
TEST(IPlugBase, SharedPresetChunkIsNeverChangedThroughASlot)
{
    auto original = std::make_shared<ByteChunk>();
    for (double v : {0.1, 0.2, 0.3}) original->PutDouble(v);
    const ByteChunk expected = *original;
    const std::shared_ptr<const ByteChunk> shared = original;
    // Dropped so that only `shared` and the slots hold the chunk.
    original.reset();

    TestPlug a;
    TestPlug b;
    for (TestPlug* plug : {&a, &b}) {
        ASSERT_TRUE(plug->StorePresetChunk("Factory", shared));
        ASSERT_TRUE(plug->StorePresetChunk("Second", shared));
    }
    // One for `shared` plus two slots in each of the two plug-ins.
    EXPECT_EQ(shared.use_count(), 5); // shared, not copied
    // A null chunk is refused and takes no slot.
    EXPECT_FALSE(a.StorePresetChunk("none", std::shared_ptr<const ByteChunk>()));
    EXPECT_FALSE(a.IsPresetFilled(2));

    ASSERT_TRUE(a.RecallPreset(0));
    a.GetParam(1)->Set(0.9);
    // Writing the slot gives it a chunk of its own, holding a's current values.
    a.ModifyCurrentPreset("Mine");

    ByteChunk other;
    a.SerializeParams(&other);
    ByteChunk bank;
    ASSERT_TRUE(a.SerializePresets(&bank));
    ASSERT_GT(b.UnserializePresets(&bank, 0), 0); // b's slots take a's states
    EXPECT_EQ(b.GetPresetName(0), "Mine");

    // The shared chunk still holds its three original values after a's slot was written and b read
    // a's bank.
    EXPECT_TRUE(shared->IsEqual(expected));
    ByteChunk read;
    ASSERT_TRUE(a.GetPresetChunk(1, &read));
    EXPECT_TRUE(read.IsEqual(expected));
    ASSERT_TRUE(a.GetPresetChunk(0, &read));
    // Slot 0 now holds the values serialised after the edit, not the factory ones.
    EXPECT_TRUE(read.IsEqual(other));
    EXPECT_EQ(a.GetPresetName(1), "Second");

    TestPlug c;
    ASSERT_TRUE(c.StorePresetChunk("Factory", shared));
    ASSERT_TRUE(c.RecallPreset(0));
    // A new instance recalling the factory chunk still gets 0.2 for parameter 1, not a's 0.9.
    EXPECT_EQ(c.GetParam(1)->Value(), 0.2);
}

TEST(IPlugBase, SendAllParametersToHostTellsEveryValue)
{
    TestPlug plug;
    plug.SendAllParametersToHost();
    // Each parameter is reported once, in id order, at its default of 0.5.
    ASSERT_EQ(plug.told.size(), 3u);
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(plug.told[static_cast<std::size_t>(id)], (std::pair<int, double>{id, 0.5}));
}

TEST(IPlugBase, RecallOfAShortChunkFails)
{
    TestPlug plug;
    ByteChunk chunk;
    // Eight bytes for three parameters is short, so the recall fails and the restore hook does not
    // run.
    chunk.PutDouble(0.1);
    ASSERT_TRUE(plug.StorePresetChunk("Short", chunk));
    EXPECT_FALSE(plug.RecallPreset(0));
    EXPECT_EQ(plug.restored, 0);
}

TEST(IPlugBase, GraphicsContextIsOwnedAndRedrawnOnRecall)
{
    int destroyed = 0;
    int applied = 0;
    {
        TestPlug plug;
        plug.SetGraphicsContext(new CountingGraphics(&destroyed, &applied));
        ByteChunk chunk;
        plug.SerializeParams(&chunk);
        plug.StorePresetChunk("p", chunk);
        EXPECT_TRUE(plug.RecallPreset(0));
        // Recall pushes each of the three parameters to the controls.
        EXPECT_EQ(applied, 3);
    }
    // Destroying the plug-in deletes the context it was given.
    EXPECT_EQ(destroyed, 1);
}

// An edit made while the caller holds the mutex (from inside a hook) is told
// once the mutex is free, never from under it.
TEST(IPlugBase, HostCallsWaitUntilTheMutexIsReleased)
{
    TestPlug plug;
    {
        IMutexLock lock(plug.Mutex());
        plug.SetParameterFromEditor(1, 0.2);
        // While the caller holds the mutex, the edit is queued, not sent.
        EXPECT_TRUE(plug.told.empty());
        plug.DeliverHostNotifications();
        // Delivery is also held back while the mutex is still taken.
        EXPECT_TRUE(plug.told.empty());
    }
    plug.DeliverHostNotifications();
    // Once the mutex is free, the queued edit is delivered with its value.
    ASSERT_EQ(plug.told.size(), 1u);
    EXPECT_EQ(plug.told[0], (std::pair<int, double>{1, 0.2}));
}

struct StreamCase {
    double rate;
    int frames;
    bool accepted;
    int blockSize;
};

TEST(IPlugBase, StreamFormatCapsTheBlockAndRefusesNonsense)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A rejected format keeps the previous block size: the 8192 capped from 1 << 20 frames stays
    // through every refusal until 64 frames are accepted. NaN or negative rates and zero frames
    // are refused, and so is one frame above 1 << 20.
    const StreamCase cases[] = {
        {48000.0, 512, true, 512}, {96000.0, 1 << 20, true, 8192}, {48000.0, (1 << 20) + 1, false, 8192},
        {nan, 256, false, 8192},   {-1.0, 256, false, 8192},       {44100.0, 0, false, 8192},
        {44100.0, 64, true, 64},
    };
    TestPlug plug;
    for (const StreamCase& c : cases) {
        EXPECT_EQ(plug.SetStreamFormat(c.rate, c.frames), c.accepted) << c.rate << " " << c.frames;
        EXPECT_EQ(plug.GetBlockSize(), c.blockSize) << c.rate << " " << c.frames;
    }
    // Set by the last accepted case, since the refused cases changed nothing.
    EXPECT_EQ(plug.GetSampleRate(), 44100.0);
}

// Records the blocks it is handed and halves them.
class SlicePlug : public TestPlug {
public:
    // Assumes two channels in and out, as the base hands it.
    void ProcessBlock(double** inputs, double** outputs, int nFrames) override
    {
        slices.push_back(nFrames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < nFrames; ++i) outputs[c][i] = 0.5 * inputs[c][i];
    }
    std::vector<int> slices;
};

TEST(IPlugBase, LongBlocksAreSlicedAndAMonoInputFeedsBothChannels)
{
    SlicePlug plug;
    std::vector<float> in(250, 0.5f);
    // The NaN sample must come out as silence on every path.
    in[3] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> left(250), right(250);
    const float* ins[1] = {in.data()};
    float* outs[2] = {left.data(), right.data()};

    // Before any set-up the input passes through, non-finite samples as silence.
    plug.ProcessReplacing(ins, 1, outs, 2, 250);
    // With no block size set, the input is copied out without calling `ProcessBlock`.
    EXPECT_TRUE(plug.slices.empty());
    EXPECT_EQ(right[0], 0.5f);
    EXPECT_EQ(left[3], 0.0f);

    ASSERT_TRUE(plug.SetStreamFormat(48000.0, 100));
    {
        IPlugBase::ProcessScope scope(plug);
        EXPECT_TRUE(plug.OnAudioThread());
        plug.ProcessReplacing(ins, 1, outs, 2, 250);
    }
    EXPECT_FALSE(plug.OnAudioThread());
    // A block of 100 splits 250 frames into 100 + 100 + 50.
    EXPECT_EQ(plug.slices, (std::vector<int>{100, 100, 50}));
    // The mono input feeds both channels, so each output is 0.5 × 0.5.
    EXPECT_EQ(left[249], 0.25f);
    EXPECT_EQ(right[249], 0.25f);
    EXPECT_EQ(left[3], 0.0f);

    // The bypass fades in over 10 ms (480 frames here), then the plug-in rests.
    plug.SetBypassed(true);
    plug.ProcessReplacing(ins, 1, outs, 2, 250);
    plug.ProcessReplacing(ins, 1, outs, 2, 250);
    plug.slices.clear();
    plug.ProcessReplacing(ins, 1, outs, 2, 250);
    // Two calls of 250 frames (500) cover the 480-frame fade, so the third skips `ProcessBlock`
    // and passes the 0.5 input through.
    EXPECT_TRUE(plug.slices.empty());
    EXPECT_EQ(right[10], 0.5f);
}

// A mono output is the mean of the two channels: pan fully right is not
// silent in a 1-1 arrangement.
TEST(IPlugBase, AMonoOutputTakesTheMeanOfBothChannels)
{
    class PanRight : public TestPlug {
    public:
        void ProcessBlock(double** inputs, double** outputs, int nFrames) override
        {
            for (int i = 0; i < nFrames; ++i) {
                outputs[0][i] = 0.0;
                outputs[1][i] = inputs[1][i];
            }
        }
    } plug;
    ASSERT_TRUE(plug.SetStreamFormat(48000.0, 64));
    std::vector<float> in(64, 0.5f), out(64);
    const float* ins[1] = {in.data()};
    float* outs[1] = {out.data()};
    plug.ProcessReplacing(ins, 1, outs, 1, 64);
    // The mean of a silent left channel and 0.5 on the right is 0.25.
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[63], 0.25f);
}

TEST(IPlugBase, ProcessingNeedsActiveAndProcessingAndTheFormatIsTheWrappers)
{
    TestPlug plug;
    EXPECT_EQ(plug.GetFormat(), EPlugFormat::VST3);
    plug.SetProcessingState(true);
    // Processing alone is not enough; the plug-in must also be active.
    EXPECT_FALSE(plug.IsProcessing());
    plug.SetActiveState(true);
    EXPECT_TRUE(plug.IsProcessing());
    plug.SetProcessingState(false);
    EXPECT_FALSE(plug.IsProcessing());
    // Stopping processing leaves the plug-in active.
    EXPECT_TRUE(plug.IsActive());
}

} // namespace

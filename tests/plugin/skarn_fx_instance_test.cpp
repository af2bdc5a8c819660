/*
 * Tests a new SkarnFx instance's framework settings, its parameter declarations against the
 * parameter table, its state chunk and the settings its units get at construction. Two tests go
 * through the VST 3 adapter instead of the bare core: one feeds process() a sequence of contexts
 * and follows HostTempo(), and one installs an EditLog as component handler and compares the
 * begin, perform and end calls it records.
 */
#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"
#include "platform/iplug/IPlugVST3.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Instance = std::unique_ptr<SkarnFx>;

Instance NewInstance()
{
    return Instance(new SkarnFx(IPlugInstanceInfo{}));
}

// The core in its VST 3 adapter, which is reference counted: the last release
// deletes it with the core.
struct Vst3Releaser {
    // The adapter is reference counted, so it is released rather than deleted; the release also
    // deletes the core it owns.
    void operator()(IPlugVST3* plug) const { plug->release(); }
};
using Vst3Instance = std::unique_ptr<IPlugVST3, Vst3Releaser>;

Vst3Instance NewVst3Instance()
{
    // The core is moved into the adapter, so from here on it is reached only through Plug().
    return Vst3Instance(new IPlugVST3(std::make_unique<SkarnFx>(IPlugInstanceInfo{})));
}

// Point i sits at byte 4 + 8 * i because the chunk starts with a 4-byte integer; point 511 is at
// 4092, the last double before byte 4100.
double CurvePoint(const ByteChunk& chunk, int i)
{
    double v = 0.0;
    chunk.GetDouble(&v, 4 + 8 * i);
    return v;
}

TEST(SkarnFxInstance, FrameworkConfiguration)
{
    Instance fx = NewInstance();
    EXPECT_EQ(fx->NParams(), 63);
    EXPECT_EQ(fx->NPresets(), 100);
    EXPECT_STREQ(fx->GetEffectName(), "Skarn-Fx 1.7.1 FREE");
    EXPECT_STREQ(fx->GetProductName(), "");
    EXPECT_STREQ(fx->GetMfrName(), "Morvane");
    EXPECT_EQ(fx->GetEffectVersion(), 0x10701);
    EXPECT_EQ(fx->GetMfrID(), ('M' << 24) | ('o' << 16) | ('V' << 8) | 'a');
    EXPECT_EQ(fx->GetUniqueID(), ('S' << 24) | ('k' << 16) | ('F' << 8) | 'x');
    EXPECT_TRUE(fx->LegalIO(1, 1));
    EXPECT_TRUE(fx->LegalIO(2, 2));
    // Before any SetStreamFormat call the instance reports 44100 and a block size of 0.
    EXPECT_EQ(fx->GetSampleRate(), 44100.0);
    EXPECT_EQ(fx->GetBlockSize(), 0);
    EXPECT_EQ(fx->HostTempo(), 0.0);
    EXPECT_FALSE(fx->IsProcessing());
    // The factory programs fill every preset slot.
    for (int i = 0; i < fx->NPresets(); ++i) EXPECT_TRUE(fx->IsPresetFilled(i));
}

TEST(SkarnFxInstance, EveryParameterIsDeclaredFromTheTable)
{
    Instance fx = NewInstance();
    // Every table row must give an IParam of double type with a 0..1 range, so hosts see
    // normalized values only.
    for (int id = 0; id < Morvane::kParameterCount; ++id) {
        SCOPED_TRACE(id);
        const Morvane::ParameterInfo* row = Morvane::FindParameterInfo(id);
        const IParam* param = fx->GetParam(id);
        ASSERT_EQ(param->Type(), IParam::kTypeDouble);
        EXPECT_STREQ(param->GetNameForHost(), row->displayName);
        EXPECT_STREQ(param->GetParamGroupForHost(), row->group);
        EXPECT_STREQ(param->GetLabelForHost(), row->label);
        EXPECT_EQ(param->GetStep(), row->step);
        EXPECT_EQ(param->GetDefault(), row->defaultValue);
        EXPECT_EQ(param->Value(), row->defaultValue);
        EXPECT_EQ(param->GetDisplayPrecision(), row->displayPrecision);
        EXPECT_EQ(param->GetMin(), 0.0);
        EXPECT_EQ(param->GetMax(), 1.0);
    }
    // Ids 45 to 62 are named Reserved Parameter 00 to 17, eighteen ids in all up to the 63 that
    // NParams reports.
    EXPECT_STREQ(fx->GetParam(45)->GetNameForHost(), "Reserved Parameter 00");
    EXPECT_STREQ(fx->GetParam(62)->GetNameForHost(), "Reserved Parameter 17");
    EXPECT_STREQ(fx->GetParam(37)->GetParamGroupForHost(), "");
}

TEST(SkarnFxInstance, RunningValuesStartAtTheDefaultsAndFollowChanges)
{
    Instance fx = NewInstance();
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) {
        EXPECT_EQ(fx->RunningValues().Value(id), Morvane::ParameterDefault(id)) << id;
    }
    fx->SetParameterFromEditor(Morvane::Param::kPan, 0.2);
    EXPECT_EQ(fx->RunningValues().Value(Morvane::Param::kPan), 0.2);
    // Oversampling is kept only with a whole program record.
    fx->SetParameterFromEditor(Morvane::Param::kOversampling, 0.9);
    EXPECT_EQ(fx->RunningValues().Value(Morvane::Param::kOversampling), 0.0);
}

TEST(SkarnFxInstance, StateChunkLayout)
{
    Instance fx = NewInstance();
    fx->SetParameterFromEditor(50, 0.42);
    ByteChunk chunk;
    ASSERT_TRUE(fx->WriteStateChunk(&chunk));
    // 4604 bytes are 4 for the leading integer, 512 curve doubles (4096) and 63 parameter doubles
    // (504), so parameter n is at 4100 + 8 * n: parameter 50 at 4500.
    ASSERT_EQ(chunk.Size(), 4604);
    std::int32_t count = 0;
    chunk.GetInt32(&count, 0);
    EXPECT_EQ(count, 575);
    double value = 0.0;
    chunk.GetDouble(&value, 4100 + 8 * 50);
    EXPECT_EQ(value, 0.42);
    chunk.GetDouble(&value, 4100 + 8 * 41);
    EXPECT_EQ(value, 0.705);
    // An unedited curve of type 0 is its built-in table.
    EXPECT_NE(CurvePoint(chunk, 0), CurvePoint(chunk, 511));
}

TEST(SkarnFxInstance, StateChunkRoundTrip)
{
    Instance source = NewInstance();
    source->SetParameterFromEditor(0, 0.3);
    source->SetParameterFromEditor(62, 0.9);
    ByteChunk chunk;
    source->WriteStateChunk(&chunk);
    Instance target = NewInstance();
    // The read returns the position just past what it consumed, 0 + 4604 here; reading into a new
    // instance and writing again must give the same bytes.
    EXPECT_EQ(target->ReadStateChunk(&chunk, 0), 4604);
    ByteChunk again;
    target->WriteStateChunk(&again);
    EXPECT_TRUE(again.IsEqual(chunk));
    EXPECT_TRUE(target->StateChunkMatches(&chunk, 0));
    EXPECT_EQ(target->RunningValues().Value(0), 0.3);
}

// A chunk that ends after the curve is refused whole: the read reports -1
// and neither the curve nor any value changes.
TEST(SkarnFxInstance, ChunkWithoutParameters)
{
    Instance fx = NewInstance();
    ByteChunk curveOnly;
    // This chunk holds 4 + 512 * 8 = 4100 bytes, 504 short of a whole layout.
    curveOnly.PutInt32(575);
    for (int i = 0; i < 512; ++i) curveOnly.PutDouble(i / 511.0);
    fx->SetParameterFromEditor(5, 0.6);
    ByteChunk before;
    fx->WriteStateChunk(&before);
    // Parameter 5 stays at 0.6 and the instance's earlier chunk still matches, so neither values
    // nor curve moved.
    EXPECT_EQ(fx->ReadStateChunk(&curveOnly, 0), -1);
    EXPECT_EQ(fx->GetParam(5)->Value(), 0.6);
    EXPECT_TRUE(fx->StateChunkMatches(&before, 0));
    // A negative position is refused as well.
    EXPECT_EQ(fx->ReadStateChunk(&curveOnly, -4), -1);
}

TEST(SkarnFxInstance, SetUpGivesTheUnitsTheirInstanceSettings)
{
    Instance fx = NewInstance();
    EXPECT_EQ(fx->Filter().saturator.blendThreshold, 0.25);
    EXPECT_EQ(fx->Filter().saturator.blendSlope, 4.0);
    EXPECT_EQ(fx->InputStage().saturator.blendThreshold, 0.5);
    EXPECT_EQ(fx->InputStage().saturator.blendSlope, 2.0);
    EXPECT_EQ(fx->OutputSaturator().blendThreshold, 0.5);
    EXPECT_EQ(fx->OutputSaturator().blendSlope, 2.0);
    EXPECT_EQ(fx->Filter().balanceSmoother.a, 0.9777);
    EXPECT_EQ(fx->InputStage().offsetSmoother.a, 0.999);
    EXPECT_EQ(fx->InputStage().gainSmoother.a, 0.9777);
    EXPECT_EQ(fx->LevelFollower().attackTime, 0.01);
    EXPECT_EQ(fx->LevelFollower().releaseTime, 0.5);
    // The coefficients come from the times in samples at the default 44100 Hz: 0.01 s is 441
    // samples and 0.5 s is 22050, giving exp(-1/441) and exp(-1/22050).
    EXPECT_DOUBLE_EQ(fx->LevelFollower().attackCoeff, std::exp(-1.0 / 441.0));
    EXPECT_DOUBLE_EQ(fx->LevelFollower().releaseCoeff, std::exp(-1.0 / 22050.0));
    EXPECT_EQ(fx->Sweep().amount, 0.5);
    ASSERT_NE(fx->Distortion().preview.distortion.currentCurve, nullptr);
    ASSERT_NE(fx->Distortion().audio.distortion.currentCurve, nullptr);
    // Construction applies the running program: the second filter takes the
    // first factory program's type instead of keeping its own.
    EXPECT_EQ(fx->Filter().type2.load(), 0);
}

// The tempo is the one of the last process call with samples: 0 ("no tempo")
// until a host sends one, and again when a call brings no context or a context
// without a valid tempo, as a VST 2 host whose time query answers nothing or
// no valid tempo. A call with no samples (parameter changes alone) leaves it.
TEST(SkarnFxInstance, HostTempoFollowsTheProcessContext)
{
    using namespace Steinberg::Vst;
    Vst3Instance vst = NewVst3Instance();
    const IPlugBase& fx = vst->Plug();
    EXPECT_EQ(fx.HostTempo(), 0.0);
    // 32-bit samples; numSamples and processContext change step by step while the context object
    // is reused.
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    ProcessContext context{};
    const struct {
        int samples;
        bool send;
        bool valid;
        double tempo;
        double expected;
    } steps[] = {{16, false, false, 0.0, 0.0}, {16, true, true, 140.0, 140.0}, {0, false, false, 0.0, 140.0},
                 {0, true, false, 0.0, 140.0}, {16, false, false, 0.0, 0.0},   {16, true, true, 140.0, 140.0},
                 {16, true, false, 90.0, 0.0}, {16, true, true, -5.0, 0.0},    {16, true, true, 96.5, 96.5}};
    // Tracing the table: 140 set in step 2 survives steps 3 and 4 because they carry no samples;
    // step 5 has samples but no context and drops to 0; step 7 lacks the valid flag and step 8 has
    // a negative tempo, both giving 0; step 9 gives 96.5.
    for (const auto& step : steps) {
        context.state = step.valid ? ProcessContext::kTempoValid : 0;
        context.tempo = step.tempo;
        data.numSamples = step.samples;
        data.processContext = step.send ? &context : nullptr;
        ASSERT_EQ(vst->process(data), Steinberg::kResultOk);
        EXPECT_EQ(fx.HostTempo(), step.expected);
    }
}

// Records the edits the instance reports; counts no references.
class EditLog : public Steinberg::Vst::IComponentHandler {
public:
    // Each entry is a kind letter and the id, with the value to six decimals for performEdit: "b3
    // ", "p3=0.400000 ", "e3 ".
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override { return Log('b', id, 0.0); }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue v) override
    {
        return Log('p', id, v);
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override { return Log('e', id, 0.0); }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // addRef and release change nothing, so a log on the stack can be handed to the adapter
    // without being deleted by it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::string text;

private:
    Steinberg::tresult Log(char kind, Steinberg::Vst::ParamID id, double v)
    {
        char entry[64];
        if (kind == 'p')
            std::snprintf(entry, sizeof(entry), "p%u=%.6f ", static_cast<unsigned>(id), v);
        else
            std::snprintf(entry, sizeof(entry), "%c%u ", kind, static_cast<unsigned>(id));
        text.append(entry);
        return Steinberg::kResultOk;
    }
};

TEST(SkarnFxInstance, EditorChangesReachTheHostAsEdits)
{
    Vst3Instance vst = NewVst3Instance();
    IPlugBase* fx = &vst->Plug();
    EditLog log;
    vst->setComponentHandler(&log);
    // Outside a gesture one editor change brings its own begin and end around the perform.
    fx->SetParameterFromEditor(3, 0.4);
    EXPECT_EQ(log.text, "b3 p3=0.400000 e3 ");
    log.text.clear();
    // Inside a gesture only the values travel.
    fx->BeginInformHostOfParamChange(7);
    fx->SetParameterFromEditor(7, 0.1);
    fx->SetParameterFromEditor(7, 0.2);
    fx->EndInformHostOfParamChange(7);
    EXPECT_EQ(log.text, "b7 p7=0.100000 p7=0.200000 e7 ");
    log.text.clear();
    // The program change is reported as an edit of id 64, past the 63 parameter ids 0 to 62, with
    // value 0.
    fx->NotifyHostProgramChanged();
    EXPECT_EQ(log.text, "b64 p64=0.000000 e64 ");
    // The handler is removed before the log goes out of scope; the log is declared after vst and
    // so is destroyed first, which would otherwise leave the adapter pointing at it.
    vst->setComponentHandler(nullptr);
}

// Curve edits wait for the audio thread only while the host is both active
// and processing.
TEST(SkarnFxInstance, ProcessingNeedsActiveAndProcessing)
{
    Instance fx = NewInstance();
    fx->SetActiveState(true);
    EXPECT_FALSE(fx->IsProcessing());
    fx->SetProcessingState(true);
    EXPECT_TRUE(fx->IsProcessing());
    // Deactivating alone ends processing, although the processing state was never set back.
    fx->SetActiveState(false);
    EXPECT_FALSE(fx->IsProcessing());
}

// The wrapper names the format it serves; the core keeps it.
TEST(SkarnFxInstance, ServesTheFormatItsWrapperNames)
{
    // The format is passed in the instance info; the core reports it back unchanged for both VST 3
    // and VST 2.
    for (EPlugFormat format : {EPlugFormat::VST3, EPlugFormat::VST2}) {
        SkarnFx fx(IPlugInstanceInfo{format});
        EXPECT_EQ(fx.GetFormat(), format);
    }
}

} // namespace

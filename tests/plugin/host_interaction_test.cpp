// The core in its VST 3 adapter, where the test needs the editor's side too:
// gestures cut short by the host, an echo of a program the plug-in reported,
// and curve actions left for process calls that stopped coming.
#include "plugin/SkarnFx.h"

#include "ProcessCall.h"
#include "SkarnFxVst3.h"
#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Morvane::Distortion;

// Records the host calls as text: "b3 p3 e3 r".
class CallLog : public IComponentHandler {
public:
    tresult PLUGIN_API beginEdit(ParamID id) override { return Log("b", id); }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue) override { return Log("p", id); }
    tresult PLUGIN_API endEdit(ParamID id) override { return Log("e", id); }
    tresult PLUGIN_API restartComponent(int32) override
    {
        text += "r ";
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::string text;

private:
    tresult Log(const char* kind, ParamID id)
    {
        text += kind + std::to_string(id) + " ";
        return kResultOk;
    }
};

// The clock that tells the core when process calls stopped coming; the test
// moves it on.
std::atomic<std::int64_t> testNow{1'000'000'000'000};
std::int64_t TestNow()
{
    return testNow.load();
}
void AdvanceTestClock(std::chrono::nanoseconds by)
{
    testNow += by.count();
}

struct Releaser {
    void operator()(IPlugVST3* plug) const { plug->release(); }
};

class HostInteractionOnTheCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        vst.reset(SkarnTest::NewSkarnFxVst3());
        fx = &SkarnTest::CoreOf(*vst);
        ASSERT_EQ(vst->initialize(nullptr), kResultOk);
        ASSERT_EQ(vst->setComponentHandler(&log), kResultOk);
        ProcessSetup setup{kRealtime, kSample64, 256, 44100.0};
        ASSERT_EQ(vst->setupProcessing(setup), kResultOk);
    }
    void TearDown() override
    {
        vst->setComponentHandler(nullptr);
        vst->terminate();
    }

    void ProcessOneBlock()
    {
        double left[256] = {}, right[256] = {}, outLeft[256] = {}, outRight[256] = {};
        const double* ins[2] = {left, right};
        double* outs[2] = {outLeft, outRight};
        SkarnTest::ProcessCall<double>(ins, outs, 256).Run(vst.get());
    }

    bool CurvesAreIdentity() const
    {
        for (const Morvane::DistortionChain* chain : {&fx->Distortion().preview, &fx->Distortion().audio}) {
            const Morvane::DistortionCurve* c = chain->distortion.currentCurve;
            if (!c) return false;
            const double s = 2.0 / (c->length - 1);
            for (int i = 0; i < c->length; ++i)
                if (std::fabs(c->points.data[i] - (i * s - 1.0)) > 1e-12) return false;
        }
        return true;
    }

    CallLog log;
    std::unique_ptr<IPlugVST3, Releaser> vst;
    SkarnFx* fx = nullptr;
};

// A gesture the host cut short by terminating, or by handing over another
// handler, still ends, with the handler it began with.
TEST_F(HostInteractionOnTheCore, InterruptedGesturesEnd)
{
    fx->BeginInformHostOfParamChange(3);
    fx->SetParameterFromEditor(3, 0.4);
    CallLog next;
    ASSERT_EQ(vst->setComponentHandler(&next), kResultOk);
    EXPECT_EQ(log.text, "b3 p3 e3 ");
    EXPECT_EQ(next.text, "");

    fx->BeginInformHostOfParamChange(5);
    fx->SetParameterFromEditor(5, 0.2);
    vst->terminate();
    EXPECT_EQ(next.text, "b5 p5 e5 ");
    // Nothing is left open: a late end from the editor tells nobody.
    fx->EndInformHostOfParamChange(5);
    EXPECT_EQ(next.text, "b5 p5 e5 ");
    vst->setComponentHandler(&log);
}

// The host echoing the program the plug-in just reported recalls nothing,
// nor does setting the current program again; another program recalls.
TEST_F(HostInteractionOnTheCore, AnEchoOfTheReportedProgramRecallsNothing)
{
    ASSERT_TRUE(fx->RecallPreset(7));
    fx->NotifyHostProgramChanged();
    EXPECT_EQ(log.text, "b64 p64 e64 ");
    vst->setParamNormalized(Morvane::Param::kVolume, 0.1);
    vst->setParamNormalized(vst->PresetParamID(), 7 / 99.0); // the echo
    EXPECT_EQ(vst->getParamNormalized(Morvane::Param::kVolume), 0.1);
    vst->setParamNormalized(vst->PresetParamID(), 7 / 99.0); // the current program again
    EXPECT_EQ(vst->getParamNormalized(Morvane::Param::kVolume), 0.1);
    vst->setParamNormalized(vst->PresetParamID(), 8 / 99.0); // another one
    EXPECT_NE(vst->getParamNormalized(Morvane::Param::kVolume), 0.1);
    EXPECT_EQ(fx->GetCurrentPresetIndex(), 8);
}

// A host that stops calling process while active and processing does not
// swallow a curve action: after 100 ms without a block the editor's idle
// tick runs it.
TEST_F(HostInteractionOnTheCore, AnActionLeftForABlockRunsWhenNoBlockCameFor100Ms)
{
    fx->SetProcessClock(&TestNow);
    vst->setParamNormalized(Morvane::Param::kDistortionType, 5.0 / 41.0); // a type whose curve is no line
    ASSERT_FALSE(CurvesAreIdentity());
    vst->setActive(true);
    vst->setProcessing(true);
    ProcessOneBlock();
    fx->RunCurveAction(Distortion::kResetIdentity);
    vst->OnIdle();
    EXPECT_FALSE(CurvesAreIdentity()) << "left for the next block";
    AdvanceTestClock(SkarnFx::kProcessingStall - std::chrono::nanoseconds(1));
    vst->OnIdle();
    EXPECT_FALSE(CurvesAreIdentity()) << "a block may still come";
    AdvanceTestClock(std::chrono::nanoseconds(1));
    vst->OnIdle();
    EXPECT_TRUE(CurvesAreIdentity());

    // Once stalled, the next action runs at once on the thread that asks.
    fx->RunCurveAction(Distortion::kRestore);
    EXPECT_FALSE(CurvesAreIdentity());
}

} // namespace

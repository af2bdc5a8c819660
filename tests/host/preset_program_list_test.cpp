/*
 * Checks the factory program list a host sees against the programs the library builds for itself.
 * One copy of BuildFactoryPrograms, and a Distortion with its data provider, are made once per
 * suite and supply the expected names, parameter values and built-in curve tables. Each test makes
 * fresh instances through the fixture. Programs are picked by the normalized value n / 99.0 of
 * parameter 64, either in a process call or directly on the controller. State bytes are read at
 * the offsets StateLayout.h gives.
 */
#include "StateLayout.h"
#include "Vst3Fixture.h"

#include "dsp/Distortion.h"
#include "dsp/DistortionDataProvider.h"
#include "plugin/program/FactoryPrograms.h"

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

constexpr ParamID kProgramId = 64;
constexpr ProgramListID kListId = 1;
constexpr int kPresets = 100;
constexpr int kPhaserRateId = 18;
constexpr int kTempoSyncId = 19;

// Narrows a UTF-16 String128 to a std::string one code unit per char, stopping at the first zero
// or after 128 units, so that names compare directly with the program names.
std::string Ascii(const String128 text)
{
    std::string out;
    for (int i = 0; i < 128 && text[i]; ++i) out += static_cast<char>(text[i]);
    return out;
}

class PresetTest : public Vst3ModuleTest {
protected:
    // Built once for the whole suite; the tests only read these objects.
    static void SetUpTestSuite()
    {
        Vst3ModuleTest::SetUpTestSuite();
        programs = new std::vector<Morvane::SkarnFxProgram>(Morvane::BuildFactoryPrograms());
        provider = new Morvane::DistortionDataProvider();
        distortion = new Morvane::Distortion(provider);
    }
    static void TearDownTestSuite()
    {
        // The distortion is deleted before the provider it was built with, so the provider
        // outlives it.
        delete distortion;
        delete provider;
        delete programs;
        Vst3ModuleTest::TearDownTestSuite();
    }

    // Recalls preset n the way a host does: a program-change value in a process call.
    static void SelectProgram(Vst3Plugin& plugin, int n)
    {
        // Program n of 100 maps to n / 99.0, so 0 gives 0.0 and 99 gives exactly 1.0.
        plugin.QueueParameter(kProgramId, n / 99.0);
        // A failed assertion here ends only this helper, not the test that called it.
        ASSERT_EQ(plugin.Flush(), kResultOk);
    }

    static inline std::vector<Morvane::SkarnFxProgram>* programs = nullptr;
    static inline Morvane::DistortionDataProvider* provider = nullptr;
    static inline Morvane::Distortion* distortion = nullptr;
};

TEST_F(PresetTest, ProgramListHoldsTheFactoryProgramNames)
{
    auto plugin = NewPlugin();
    IUnitInfo* units = plugin->Units();
    ASSERT_NE(units, nullptr);
    ASSERT_EQ(units->getProgramListCount(), 1);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.id, kListId);
    EXPECT_EQ(list.programCount, kPresets);
    UnitInfo root{};
    ASSERT_EQ(units->getUnitInfo(0, root), kResultOk);
    EXPECT_EQ(root.programListId, kListId);
    for (int n = 0; n < kPresets; ++n) {
        String128 name = {};
        ASSERT_EQ(units->getProgramName(kListId, n, name), kResultOk);
        EXPECT_EQ(Ascii(name), (*programs)[static_cast<std::size_t>(n)].name) << n;
        // The program parameter's own display text must name the same program as the list.
        EXPECT_EQ(plugin->ParameterText(kProgramId, n / 99.0), (*programs)[static_cast<std::size_t>(n)].name) << n;
    }
    String128 name = {};
    // Index 100 is one past the last program and must be refused.
    EXPECT_NE(units->getProgramName(kListId, kPresets, name), kResultOk);
}

// Every preset, selected by the host, brings its program's values and the
// built-in curve of its type; its state then restores byte for byte.
TEST_F(PresetTest, ProgramChangeRecallsEveryPresetAndItsStateRoundTrips)
{
    auto plugin = NewPlugin();
    auto copy = NewPlugin();
    // A few changes in mixed order come first, so the loop starts from an instance that has
    // already switched programs several times.
    for (int n : {5, 0, 99, 27, 12, 41}) SelectProgram(*plugin, n);
    for (int n = 0; n < kPresets; ++n) {
        SCOPED_TRACE(n);
        const Morvane::SkarnFxProgram& program = (*programs)[static_cast<std::size_t>(n)];
        SelectProgram(*plugin, n);
        EXPECT_DOUBLE_EQ(plugin->Controller()->getParamNormalized(kProgramId), n / 99.0);
        // With tempo sync on, the phaser rate follows the host tempo instead.
        const bool synced = program.ValueOf(kTempoSyncId) >= 1.0 / 18.0;
        // Ids 0 to 62 are compared exactly with the program's values. synced treats any sync value
        // of 1/18 ≈ 0.0556 or more as on, so a program with 0.05 still has its phaser rate
        // checked.
        for (int id = 0; id < 63; ++id) {
            if (synced && id == kPhaserRateId) continue;
            EXPECT_EQ(plugin->Controller()->getParamNormalized(static_cast<ParamID>(id)), program.ValueOf(id)) << id;
        }
        const std::vector<std::uint8_t> state = plugin->GetState();
        ASSERT_EQ(state.size(), kVst3StateBytes);
        // The curve in the state is compared exactly, one point at a time over 512 doubles, with
        // the distortion's table for the program's type.
        const double* table = distortion->OriginalTable(program.DistortionTypeId());
        bool builtIn = true;
        for (int i = 0; i < 512; ++i)
            builtIn = builtIn && DoubleAt(state, CurvePointAt(static_cast<std::size_t>(i))) == table[i];
        EXPECT_TRUE(builtIn);
        for (int id = 0; id < 63; ++id) {
            if (synced && id == kPhaserRateId) continue;
            EXPECT_EQ(DoubleAt(state, ParamAt(id)), program.ValueOf(id)) << id;
        }

        // A second instance restores the bytes and must hand back the same ones.
        ASSERT_TRUE(copy->SetState(state));
        EXPECT_EQ(copy->GetState(), state);
    }
}

// The controller's program parameter recalls a preset as well; the host
// setting the current one again (as it does to re-sync) recalls nothing.
TEST_F(PresetTest, ControllerProgramValueRecallsAPreset)
{
    auto plugin = NewPlugin();
    const Morvane::SkarnFxProgram& program = (*programs)[3];
    ASSERT_EQ(plugin->Controller()->setParamNormalized(kProgramId, 3 / 99.0), kResultOk);
    EXPECT_EQ(plugin->Controller()->getParamNormalized(43), program.ValueOf(43));
    // Exactly one restart, asking the host to re-read parameter values.
    EXPECT_EQ(plugin->Handler().Restarts(), std::vector<int32>{kParamValuesChanged});
    plugin->Controller()->setParamNormalized(43, 0.1);
    // Parameter 43 now differs from program 3. A recall would show as 43 going back to the
    // program's value and as a second restart.
    plugin->Controller()->setParamNormalized(kProgramId, 3 / 99.0);
    EXPECT_EQ(plugin->Controller()->getParamNormalized(43), 0.1);
    EXPECT_EQ(plugin->Handler().Restarts().size(), 1u);
}

} // namespace

/*
 * Checks the plugin's VST3 parameters against the Morvane parameter table: the table's rows plus a
 * bypass at 63 and a program-change list at 64, the units built from the table's groups, value
 * texts both ways, and how host-set values are clamped. SetUp gives each test a fresh plugin. The
 * processing tests use a running instance instead. They check that queued points reach the
 * controller and that a program recall is reported through the block's output changes. When the
 * host's list is full, the rest of those changes are spread over later blocks.
 */
#include "Vst3Fixture.h"

#include "parameters/ParameterTable.h"
#include "pluginterfaces/base/ustring.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

// Ids just past the table's rows, for the two parameters only the host side has: bypass and
// program change.
constexpr ParamID kBypassId = 63;
constexpr ParamID kProgramId = 64;

// Converts a host UTF-16 string of at most 128 characters to ASCII; the buffer is zeroed first, so
// a conversion that writes nothing returns an empty string.
std::string Narrow(const char16* text)
{
    char buffer[256] = {};
    UString(const_cast<char16*>(text), 128).toAscii(buffer, sizeof(buffer));
    return buffer;
}

class ParametersTest : public Vst3ModuleTest {
protected:
    void SetUp() override
    {
        plugin = NewPlugin();
        ASSERT_TRUE(plugin);
    }
    // Maps every unit id the unit interface lists to its name, so the tests can ask which group a
    // parameter's unit stands for.
    std::map<UnitID, std::string> UnitNames()
    {
        std::map<UnitID, std::string> names;
        for (int32 i = 0; i < plugin->Units()->getUnitCount(); ++i) {
            UnitInfo info{};
            EXPECT_EQ(plugin->Units()->getUnitInfo(i, info), kResultOk);
            names[info.id] = Narrow(info.name);
        }
        return names;
    }
    std::unique_ptr<Vst3Plugin> plugin;
};

TEST_F(ParametersTest, SixtyThreeParametersWithTheTableTextsGroupsAndDefaults)
{
    // 65 is the table's parameters plus the bypass and the program change.
    ASSERT_EQ(plugin->ParameterCount(), 65);
    const auto units = UnitNames();
    for (int id = 0; id < Morvane::kParameterCount; ++id) {
        SCOPED_TRACE(id);
        const Morvane::ParameterInfo* row = Morvane::FindParameterInfo(id);
        ASSERT_NE(row, nullptr);
        const ParameterInfo info = plugin->ParameterInfoAt(id);
        EXPECT_EQ(info.id, static_cast<ParamID>(id));
        EXPECT_EQ(Narrow(info.title), row->displayName);
        EXPECT_EQ(Narrow(info.units), row->label);
        EXPECT_EQ(info.stepCount, Morvane::ParameterStepCount(id));
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate);
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, row->defaultValue);
        EXPECT_DOUBLE_EQ(plugin->Controller()->getParamNormalized(info.id), row->defaultValue);
        ASSERT_TRUE(units.count(info.unitId));
        // A row with an empty group belongs to the root unit; otherwise the name of its unit must
        // equal the group text.
        if (*row->group)
            EXPECT_EQ(units.at(info.unitId), row->group);
        else
            EXPECT_EQ(info.unitId, kRootUnitId);
    }
    // Reserved rows are numbered from zero, so id 45 is Reserved Parameter 00 and id 62 is
    // Reserved Parameter 17.
    EXPECT_EQ(plugin->ParameterTitle(45), "Reserved Parameter 00");
    EXPECT_EQ(plugin->ParameterTitle(62), "Reserved Parameter 17");
}

TEST_F(ParametersTest, BypassAndProgramChangeParameters)
{
    const ParameterInfo bypass = plugin->ParameterInfoAt(63);
    EXPECT_EQ(bypass.id, kBypassId);
    EXPECT_EQ(bypass.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
    EXPECT_EQ(bypass.stepCount, 1);
    EXPECT_EQ(bypass.defaultNormalizedValue, 0.0);
    EXPECT_EQ(bypass.unitId, kRootUnitId);

    const ParameterInfo program = plugin->ParameterInfoAt(64);
    EXPECT_EQ(program.id, kProgramId);
    // The program parameter is a list of 100 programs, so its step count is 99; unlike the others
    // it is not automatable.
    EXPECT_EQ(program.flags, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList);
    EXPECT_EQ(program.stepCount, 99);
    EXPECT_EQ(program.unitId, kRootUnitId);

    ParameterInfo outside{};
    // Both 65, one past the last id, and -1, which converts to a huge unsigned ParamID, are
    // refused.
    EXPECT_NE(plugin->Controller()->getParameterInfo(65, outside), kResultOk);
    EXPECT_NE(plugin->Controller()->getParameterInfo(-1, outside), kResultOk);
}

TEST_F(ParametersTest, OneUnitPerGroupAndTheProgramListInTheRoot)
{
    const auto units = UnitNames();
    std::set<std::string> groups;
    for (int id = 0; id < Morvane::kParameterCount; ++id) {
        if (*Morvane::FindParameterInfo(id)->group) groups.insert(Morvane::FindParameterInfo(id)->group);
    }
    // The root unit plus one unit for each distinct non-empty group.
    EXPECT_EQ(units.size(), groups.size() + 1);
    for (int32 i = 0; i < plugin->Units()->getUnitCount(); ++i) {
        UnitInfo info{};
        plugin->Units()->getUnitInfo(i, info);
        // Only the root unit owns the program list, and every group unit hangs directly under the
        // root.
        if (info.id == kRootUnitId) {
            EXPECT_EQ(info.parentUnitId, kNoParentUnitId);
            EXPECT_NE(info.programListId, kNoProgramListId);
        } else {
            EXPECT_EQ(info.parentUnitId, kRootUnitId);
            EXPECT_EQ(info.programListId, kNoProgramListId);
            EXPECT_TRUE(groups.count(Narrow(info.name))) << Narrow(info.name);
        }
    }
    ASSERT_EQ(plugin->Units()->getProgramListCount(), 1);
    ProgramListInfo list{};
    ASSERT_EQ(plugin->Units()->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.programCount, 100);
    for (int32 i = 0; i < list.programCount; ++i) {
        String128 name = {};
        ASSERT_EQ(plugin->Units()->getProgramName(list.id, i, name), kResultOk);
        EXPECT_FALSE(Narrow(name).empty());
    }
    String128 name = {};
    // Index 100 is one past the 100 programs and is refused.
    EXPECT_NE(plugin->Units()->getProgramName(list.id, 100, name), kResultOk);
}

struct TextCase {
    ParamID id;
    double value;
    const char* text;
};

// Texts take the row's display precision without ordinary rounding: id 37 at 0.99 shows 0, where
// rounding would give 1, while ids with a one-third step show six decimals.
TEST_F(ParametersTest, ValueTextsFollowTheStepPrecision)
{
    const TextCase cases[] = {
        {11, 1.0 / 3.0, "0.333333"},
        {25, 0.5, "0.500000"},
        {30, 1.0, "1.000000"},
        {32, 0.0, "0.000000"},
        {42, 0.37, "0.37"},
        {3, 0.6, "0.6"},
        {9, 0.25, "0.2"},
        {14, 1.0, "1.0"},
        {4, 0.6, "0"},
        {12, 1.0, "1"},
        {37, 0.99, "0"},
        {0, 0.1234, "0.123"},
        {41, 0.705, "0.705"},
        {62, 0.5, "0.500"},
        {kBypassId, 1.0, "On"},
        {kBypassId, 0.0, "Off"},
        {kProgramId, 0.0, "Initial Preset"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(plugin->ParameterText(c.id, c.value), c.text) << c.id << " " << c.value;
    }
}

// Text that does not start with a number is refused and leaves the value
// alone (-1 here).
TEST_F(ParametersTest, TextsParseBackWithTheAtofGrammar)
{
    struct ParseCase {
        ParamID id;
        const char* text;
        tresult result;
        double value;
    };
    // Parsing takes the leading number as atof does, skipping leading spaces and trailing text,
    // then clamps to the unit range: 7 reads as 1.0 and -3 as 0.0. The bypass also accepts its
    // On/Off labels.
    const ParseCase cases[] = {
        {0, "0.25", kResultOk, 0.25},     {0, " 0.5xyz", kResultOk, 0.5},         {0, "7", kResultOk, 1.0},
        {0, "-3", kResultOk, 0.0},        {0, "nonsense", kResultFalse, -1.0},    {0, "abc", kResultFalse, -1.0},
        {0, "", kResultFalse, -1.0},      {kBypassId, "On", kResultOk, 1.0},      {kBypassId, "Off", kResultOk, 0.0},
        {kBypassId, "1", kResultOk, 1.0}, {kBypassId, "abc", kResultFalse, -1.0},
    };
    for (const ParseCase& c : cases) {
        String128 text = {};
        UString(text, 128).fromAscii(c.text);
        // -1 lies outside the unit range, so reading it back proves that a refused text left the
        // value alone.
        ParamValue value = -1.0;
        ASSERT_EQ(plugin->Controller()->getParamValueByString(c.id, text, value), c.result) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST_F(ParametersTest, ValuesSetByTheHostReadBackUnroundedAndClamped)
{
    struct SetCase {
        ParamID id;
        double set;
        double read;
    };
    // NaN becomes 0 and out-of-range values are clamped, but in-range values keep their exact
    // double instead of snapping to the step: id 42, whose step is 0.25, reads back 0.37.
    const SetCase cases[] = {{42, 0.37, 0.37},      {0, 1.5, 1.0},
                             {1, -0.5, 0.0},        {50, 0.42, 0.42},
                             {kBypassId, 1.0, 1.0}, {2, std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const SetCase& c : cases) {
        EXPECT_EQ(plugin->Controller()->setParamNormalized(c.id, c.set), kResultOk);
        EXPECT_DOUBLE_EQ(plugin->Controller()->getParamNormalized(c.id), c.read) << c.id;
    }
    // Table parameters map normalized to plain values one to one, while the program list maps 1.0
    // to its last index, 99.
    EXPECT_EQ(plugin->Controller()->normalizedParamToPlain(0, 0.3), 0.3);
    EXPECT_EQ(plugin->Controller()->plainParamToNormalized(0, 0.3), 0.3);
    EXPECT_EQ(plugin->Controller()->normalizedParamToPlain(kProgramId, 1.0), 99.0);
    EXPECT_NE(plugin->Controller()->setParamNormalized(999, 0.5), kResultOk);
}

TEST_F(ParametersTest, TheLastQueuedPointOfABlockWins)
{
    // Three points for one parameter at offsets 0, 100 and 200 of a 512-frame block: the
    // controller ends on the last one, 0.7, and the bypass point reaches it too.
    auto running = RunningPlugin();
    running->QueueParameter(5, 0.2, 0);
    running->QueueParameter(5, 0.9, 100);
    running->QueueParameter(5, 0.7, 200);
    running->QueueParameter(kBypassId, 1.0, 0);
    PlanarBuffer<float> out(2, 512);
    ASSERT_EQ(running->Process(nullptr, out.Data(), 512), kResultOk);
    EXPECT_DOUBLE_EQ(running->Controller()->getParamNormalized(5), 0.7);
    EXPECT_DOUBLE_EQ(running->Controller()->getParamNormalized(kBypassId), 1.0);
}

// A program change in a block recalls the preset and reports every parameter
// through the block's output changes, never through the handler.
TEST_F(ParametersTest, ProgramChangeReportsParametersThroughTheOutputChanges)
{
    auto running = RunningPlugin();
    // With 100 programs spaced 1/99 apart, 3/99 selects program index 3.
    running->QueueParameter(kProgramId, 3.0 / 99.0);
    ASSERT_EQ(running->Flush(), kResultOk);
    EXPECT_DOUBLE_EQ(running->Controller()->getParamNormalized(kProgramId), 3.0 / 99.0);
    // Every table parameter, ids 0 to 62, must appear among this block's output changes.
    for (ParamID id = 0; id < 63; ++id) EXPECT_NE(running->OutputChanges().Find(id), nullptr) << id;
    EXPECT_EQ(running->Handler().CallsDuringProcess(), 0);
    EXPECT_TRUE(running->Handler().Edits().empty());
}

// Output changes that do not fit the host's list wait for the next block.
TEST_F(ParametersTest, NotificationsThatDoNotFitWaitForTheNextBlock)
{
    auto running = RunningPlugin();
    // With room for only 10 changes per block, the 63 notifications need seven blocks: ten now,
    // then ten more for each of the loop's flushes.
    running->OutputChanges().limit = 10;
    running->QueueParameter(kProgramId, 1.0 / 99.0);
    ASSERT_EQ(running->Flush(), kResultOk);
    EXPECT_EQ(running->OutputChanges().getParameterCount(), 10);
    std::set<ParamID> seen;
    // Collects the ids sent in this first block and the six after it: 7 × 10 = 70 slots, enough
    // for all 63.
    for (int block = 0; block < 7; ++block) {
        const FixedChanges& sent = running->OutputChanges();
        for (int i = 0; i < sent.count; ++i) seen.insert(sent.queues[static_cast<std::size_t>(i)].id);
        running->Flush();
    }
    // Nothing is lost while the backlog drains: each table parameter is reported in some block.
    EXPECT_EQ(seen.size(), 63u);
}

} // namespace

#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"
#include "plugin/program/SkarnFxProgram.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using SkarnTest::ReadFileText;
using SkarnTest::WithFileSizeLimit;
using SkarnTest::WriteFileText;

namespace {

namespace fs = std::filesystem;

struct Releaser {
    void operator()(SkarnFx* fx) const { delete fx; }
};
using Instance = std::unique_ptr<SkarnFx, Releaser>;

Instance NewInstance()
{
    return Instance(new SkarnFx(IPlugInstanceInfo{}));
}

std::vector<double> CurveOf(const Morvane::DistortionChain& chain)
{
    const Morvane::DistortionCurve* c = chain.distortion.currentCurve;
    return std::vector<double>(c->points.data, c->points.data + c->points.size);
}

// Gives the instance's current curve points that the curve text keeps exactly.
void DrawCurve(SkarnFx& fx)
{
    ByteChunk state;
    fx.WriteStateChunk(&state);
    ByteChunk drawn;
    drawn.PutInt32(575);
    for (int i = 0; i < 512; ++i) drawn.PutDouble((i % 16 - 8) / 8.0);
    drawn.PutBytes(state.Bytes() + 4 + 4096, state.Size() - 4 - 4096);
    ASSERT_EQ(fx.ReadStateChunk(&drawn, 0), drawn.Size());
}

ByteChunk StateOf(SkarnFx& fx)
{
    ByteChunk chunk;
    fx.WriteStateChunk(&chunk);
    return chunk;
}

class ProgramCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }
    std::string PathOf(const char* name) const { return folder.PathOf(name); }

    SkarnTest::TempFolder folder{"programcommands"};
};

TEST_F(ProgramCommands, SaveThenLoadRoundTrip)
{
    Instance source = NewInstance();
    const std::pair<int, double> values[] = {
        {Morvane::Param::kInputVolume, 0.25}, {Morvane::Param::kFilterCutoff, 0.625},
        {Morvane::Param::kDistortion, 0.5},   {Morvane::Param::kDistortionType, 7.0 / 41.0},
        {Morvane::Param::kPan, 0.3},          {Morvane::Param::kVolume, 0.8}};
    for (const auto& [id, v] : values) source->SetParameterFromEditor(id, v);
    DrawCurve(*source);
    source->SetParameterFromEditor(50, 0.42);
    const std::string first = PathOf("first.txt");
    const std::string second = PathOf("second.txt");
    ASSERT_TRUE(source->SaveProgramFile(first.c_str()));
    EXPECT_EQ(source->Configuration().LastProgramFile(), first);
    ASSERT_TRUE(source->SaveProgramFile(second.c_str()));
    EXPECT_EQ(source->Configuration().LastProgramFile(), second);

    Instance target = NewInstance();
    ASSERT_TRUE(target->LoadProgramFile(second.c_str()));
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) {
        const double v = source->GetParam(id)->Value();
        EXPECT_NEAR(target->GetParam(id)->Value(), v, 1e-6 * v) << id;
        EXPECT_NEAR(target->RunningValues().Value(id), v, 1e-6 * v) << id;
    }
    for (const auto& [id, v] : values) EXPECT_DOUBLE_EQ(target->GetParam(id)->Value(), v) << id;
    // Reserved parameters are not part of a program: a load sets them to 0.
    EXPECT_EQ(target->GetParam(50)->Value(), 0.0);
    const std::vector<double> drawn = CurveOf(source->Distortion().preview);
    EXPECT_EQ(CurveOf(target->Distortion().preview), drawn);
    EXPECT_EQ(CurveOf(target->Distortion().audio), drawn);
    // The second file's section names the first file, which exists.
    EXPECT_EQ(target->Configuration().LastProgramFile(), first);
    // The current preset takes the program's name and the loaded state.
    EXPECT_EQ(target->GetPresetName(0), "Initial Preset");
    ByteChunk preset;
    ASSERT_TRUE(target->GetPresetChunk(0, &preset));
    EXPECT_TRUE(preset.IsEqual(StateOf(*target)));
}

// A saved file's section names the program file used before it: after
// loading A, whose section names a file that is gone, saving B writes A.
TEST_F(ProgramCommands, SavedSectionNamesThePreviousProgramFile)
{
    Instance fx = NewInstance();
    const std::string a = PathOf("a.txt");
    const std::string b = PathOf("b.txt");
    WriteFileText(a, "Name = A;\n[Velmaro_Config]\nConfig.LastSelectedProgramFile = " + PathOf("gone.txt") + ";\n");
    ASSERT_TRUE(fx->LoadProgramFile(a.c_str()));
    EXPECT_EQ(fx->Configuration().LastProgramFile(), a);
    ASSERT_TRUE(fx->SaveProgramFile(b.c_str()));
    const std::string text = ReadFileText(b);
    EXPECT_EQ(text.rfind("Name = A;\n", 0), 0u);
    EXPECT_NE(text.find("Config.LastSelectedProgramFile = " + a + ";\n"), std::string::npos);
    EXPECT_EQ(fx->Configuration().LastProgramFile(), b);
}

TEST_F(ProgramCommands, FailedSaveKeepsTheOldFile)
{
    Instance fx = NewInstance();
    const std::string path = PathOf("old.txt");
    WriteFileText(path, "old content");
    EXPECT_FALSE(WithFileSizeLimit(1000, [&] { return fx->SaveProgramFile(path.c_str()); }));
    EXPECT_EQ(ReadFileText(path), "old content");
    EXPECT_EQ(fx->Configuration().LastProgramFile(), path);

    EXPECT_FALSE(fx->SaveProgramFile(""));
    EXPECT_FALSE(fx->SaveProgramFile(nullptr));
    EXPECT_STREQ(fx->Configuration().LastProgramFile(), "");
}

TEST_F(ProgramCommands, MissingFileOnlyRemembersThePath)
{
    Instance fx = NewInstance();
    fx->SetParameterFromEditor(3, 0.4);
    const ByteChunk before = StateOf(*fx);
    const std::string missing = PathOf("missing.txt");
    EXPECT_FALSE(fx->LoadProgramFile(missing.c_str()));
    EXPECT_TRUE(StateOf(*fx).IsEqual(before));
    EXPECT_EQ(fx->Configuration().LastProgramFile(), missing);
    EXPECT_EQ(fx->GetPresetName(0), "Initial Preset");
}

// A file that opens is applied whatever it lacks: a name line alone gives the
// constructed program's values, and a curve text that is not accepted leaves
// both curves as they were.
TEST_F(ProgramCommands, FileThatOpensIsAlwaysApplied)
{
    Instance fx = NewInstance();
    DrawCurve(*fx);
    fx->SetParameterFromEditor(Morvane::Param::kVolume, 0.2);
    fx->SetParameterFromEditor(60, 0.9);
    const std::vector<double> curve = CurveOf(fx->Distortion().preview);
    const std::string path = PathOf("partial.txt");
    WriteFileText(path, "Name = Partial;\nnonsense\nDistortionCurveData = 0.5,nan,0.25;\n");
    EXPECT_TRUE(fx->LoadProgramFile(path.c_str()));
    const Morvane::SkarnFxProgram constructed;
    for (int id = 0; id < Morvane::kParameterCount; ++id) {
        EXPECT_EQ(fx->GetParam(id)->Value(), constructed.ValueOf(id)) << id;
    }
    EXPECT_EQ(fx->GetParam(Morvane::Param::kVolume)->Value(), 0.705);
    EXPECT_EQ(CurveOf(fx->Distortion().preview), curve);
    EXPECT_EQ(CurveOf(fx->Distortion().audio), curve);
    EXPECT_EQ(fx->GetPresetName(fx->GetCurrentPresetIndex()), "Partial");
    EXPECT_EQ(fx->Configuration().LastProgramFile(), path);
}

// No real program file comes near 4 MiB: a larger one is refused before any
// of it is read (a 4 GiB file would hold up the editor for seconds), and
// changes nothing. One of exactly 4 MiB still loads.
TEST_F(ProgramCommands, FilesLargerThanTheLimitAreRefusedAndChangeNothing)
{
    constexpr off_t kLimit = 4 << 20;
    const std::string program = "Name = Padded;\nVolume = 0.25;\n";
    struct Case {
        const char* name;
        off_t size;
        bool loads;
    } cases[] = {
        {"sparse.txt", off_t(4) << 30, false},
        {"over.txt", kLimit + 1, false},
        {"limit.txt", kLimit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(c.name);
        WriteFileText(path, program);
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0); // the rest reads as zero bytes, stored nowhere
        Instance fx = NewInstance();
        fx->SetParameterFromEditor(Morvane::Param::kVolume, 0.6);
        const ByteChunk before = StateOf(*fx);
        EXPECT_EQ(fx->LoadProgramFile(path.c_str()), c.loads);
        if (c.loads) {
            EXPECT_EQ(fx->GetParam(Morvane::Param::kVolume)->Value(), 0.25);
            EXPECT_EQ(fx->GetPresetName(fx->GetCurrentPresetIndex()), "Padded");
        } else {
            EXPECT_TRUE(StateOf(*fx).IsEqual(before));
            EXPECT_EQ(fx->GetPresetName(fx->GetCurrentPresetIndex()), "Initial Preset");
        }
    }
}

// A remembered path is the last one in the file that names a file that opens,
// however often the lines repeat.
TEST_F(ProgramCommands, TheLastRememberedPathThatOpensWinsAmongRepeatedLines)
{
    const std::string existing = PathOf("existing.txt");
    const std::string other = PathOf("other.txt");
    WriteFileText(existing, "Name = Existing;\n");
    WriteFileText(other, "Name = Other;\n");
    std::string text = "Name = Many;\n";
    for (int i = 0; i < 20000; ++i) text += "Config.LastSelectedProgramFile = " + existing + ";\n";
    text += "Config.LastSelectedProgramFile = " + other + ";\n";
    for (int i = 0; i < 20000; ++i) text += "Config.LastSelectedProgramFile = " + PathOf("missing.txt") + ";\n";
    text += "Config.LastSelectedProgramFile = " + existing + ";\n";
    text += "Config.LastSelectedProgramFile = " + PathOf("gone.txt") + ";\n";
    const std::string path = PathOf("many.txt");
    WriteFileText(path, text);
    Instance fx = NewInstance();
    ASSERT_TRUE(fx->LoadProgramFile(path.c_str()));
    EXPECT_EQ(fx->Configuration().LastProgramFile(), existing);

    ::unlink(existing.c_str());
    ASSERT_TRUE(fx->LoadProgramFile(path.c_str()));
    EXPECT_EQ(fx->Configuration().LastProgramFile(), other);
}

} // namespace

/*
 * Checks the .fxp program file reader and writer against SkarnFx instances. It covers the exact
 * bytes of a saved factory program, round trips of state and name, and both the raw chunk form and
 * the per-parameter float form. Every rejected file (wrong magic, plug-in or parameter count,
 * truncation, non-finite curve, hostile paths) must leave the state, the presets and the current
 * index byte for byte as Fingerprint saw them. The helpers read and write big-endian words at byte
 * offsets, so a test can build a file or corrupt one in place, all inside the fixture's own
 * temporary folder.
 */
#include "PluginState.h"
#include "TestFiles.h"

#include "platform/iplug/FxpProgramFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <sys/stat.h>

using namespace SkarnTest;
namespace Fxp = FxpProgramFile;

namespace {

// Reads four bytes at at as a big-endian word: bytes 00 00 01 00 give 256.
std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

void PutBigEndianAt(std::string& bytes, std::size_t at, std::uint32_t v)
{
    // Byte i takes the bits from 24 - 8i upward, so 4664 is written as 00 00 12 38.
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

std::string BigEndianFloat(float v)
{
    std::uint32_t raw;
    std::memcpy(&raw, &v, 4);
    std::string out(4, '\0');
    PutBigEndianAt(out, 0, raw);
    return out;
}

// A parameter-form file: the header with "FxCk" and one float per value.
std::string ParamFormFile(const std::vector<float>& values, const char* name)
{
    // The header is 28 bytes: magic, byte size at 4, form tag at 8, then the version, plug-in id,
    // program version and parameter count written at 12 to 24 below.
    std::string file = "CcnK" + std::string(4, '\0') + "FxCk" + std::string(16, '\0');
    PutBigEndianAt(file, 12, 1);
    PutBigEndianAt(file, 16, static_cast<std::uint32_t>(SkarnFxIdentity::kUniqueId));
    PutBigEndianAt(file, 20, 10701);
    PutBigEndianAt(file, 24, 63);
    // The name goes into a zero-padded 28-byte field at offsets 28 to 55, and the values follow
    // from 56.
    std::string field(28, '\0');
    field.replace(0, std::strlen(name), name);
    file += field;
    for (float v : values) file += BigEndianFloat(v);
    // The byte size counts everything after its own field. For 63 values the file is 28 + 28 + 252
    // = 308 bytes, and the size written is 300.
    PutBigEndianAt(file, 4, static_cast<std::uint32_t>(file.size() - 8));
    return file;
}

class FxpFileTest : public ::testing::Test {
protected:
    std::string Save(SkarnFx& fx, const char* name = "program.fxp")
    {
        const std::string path = folder.PathOf(name);
        EXPECT_TRUE(Fxp::Save(fx, path.c_str()));
        return ReadFileText(path);
    }

    Fxp::LoadResult LoadBytes(SkarnFx& fx, const std::string& bytes)
    {
        // Every load goes through this same file, overwritten each time.
        const std::string path = folder.PathOf("load.fxp");
        WriteFileText(path, bytes);
        return Fxp::Load(fx, path.c_str());
    }

    TempFolder folder{"fxp"};
};

TEST_F(FxpFileTest, FactoryProgramZeroSavesAsTheKnownFile)
{
    auto fx = NewSkarnFx();
    const std::string file = Save(*fx);

    // The size at 4 is 4672 - 8, and the chunk size at 56 is 4672 - 60, because the chunk starts
    // at 60.
    ASSERT_EQ(file.size(), 4672u);
    EXPECT_EQ(file.substr(0, 4), "CcnK");
    EXPECT_EQ(BigEndianAt(file, 4), 4664u);
    EXPECT_EQ(file.substr(8, 4), "FPCh");
    EXPECT_EQ(BigEndianAt(file, 12), 1u);
    EXPECT_EQ(file.substr(16, 4), "SkFx");
    EXPECT_EQ(BigEndianAt(file, 20), 10701u);
    EXPECT_EQ(BigEndianAt(file, 24), 63u);
    EXPECT_EQ(file.substr(28, 28), std::string("Initial Preset") + std::string(14, '\0'));
    EXPECT_EQ(BigEndianAt(file, 56), 4612u);
    const unsigned char chunkStart[12] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00, 0x3F, 0x02, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(file.data() + 60, chunkStart, sizeof chunkStart), 0);
    const std::vector<std::uint8_t> state = StateOf(*fx);
    // The state itself begins 8 bytes into the chunk, at offset 68.
    EXPECT_EQ(std::memcmp(file.data() + 68, state.data(), state.size()), 0);
}

TEST_F(FxpFileTest, SavedFileLoadsBackStateAndName)
{
    auto fx = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    fx->ReadStateChunk(&distinct, 0);
    fx->ModifyCurrentPreset("Round Trip");
    const std::vector<std::uint8_t> saved = StateOf(*fx);
    const std::string path = folder.PathOf("trip.fxp");
    ASSERT_TRUE(Fxp::Save(*fx, path.c_str()));

    // The load lands in the current preset, so after preset 5 is recalled, it is preset 5 that
    // must carry the saved state and name.
    ASSERT_TRUE(fx->RecallPreset(5));
    // Without this check, the state comparison after the load would pass even if nothing had been
    // loaded.
    ASSERT_NE(StateOf(*fx), saved);
    EXPECT_EQ(Fxp::Load(*fx, path.c_str()), Fxp::LoadResult::Chunk);

    EXPECT_EQ(StateOf(*fx), saved);
    EXPECT_EQ(fx->GetPresetName(5), "Round Trip");
    ByteChunk preset;
    ASSERT_TRUE(fx->GetPresetChunk(5, &preset));
    EXPECT_EQ(Bytes(preset), saved);
}

TEST_F(FxpFileTest, ChunkWithoutFrameworkHeaderIsReadFromItsStart)
{
    auto fx = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    // Built from the bare state, without the 8 bytes that Save puts before it.
    std::string file = Fxp::Build(SkarnFxIdentity::kUniqueId, 10701, 63, "Bare", distinct.Bytes(),
                                  static_cast<std::size_t>(distinct.Size()));

    EXPECT_EQ(LoadBytes(*fx, file), Fxp::LoadResult::Chunk);
    EXPECT_EQ(StateOf(*fx), Bytes(distinct));
    EXPECT_EQ(fx->GetPresetName(0), "Bare");
}

TEST_F(FxpFileTest, FilesOfOtherPluginsOrLayoutsChangeNothing)
{
    auto source = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    source->ReadStateChunk(&distinct, 0);
    const std::string good = Save(*source);
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    } rows[] = {
        {"file magic", 0, 0x43636E6Au},     {"program magic", 8, 0x46424B43u}, {"format version 2", 12, 2},
        {"other plug-in", 16, 0x4F746872u}, {"62 parameters", 24, 62},         {"64 parameters", 24, 64},
    };
    // Each row corrupts one word of a good file and loads it into a fresh instance. Both 62 and 64
    // parameters fail, so the count must be exactly 63.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto fx = NewSkarnFx();
        const std::vector<std::uint8_t> before = Fingerprint(*fx);
        std::string file = good;
        PutBigEndianAt(file, row.at, row.value);
        EXPECT_EQ(LoadBytes(*fx, file), Fxp::LoadResult::Failed);
        EXPECT_EQ(Fingerprint(*fx), before);
    }
}

// The byte size and the chunk size are not looked at; the state must be whole.
TEST_F(FxpFileTest, EveryTruncationChangesNothing)
{
    auto source = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    source->ReadStateChunk(&distinct, 0);
    const std::string good = Save(*source);
    auto fx = NewSkarnFx();
    // One fingerprint serves for every failed load below, and all of them must leave it unchanged.
    const std::vector<std::uint8_t> before = Fingerprint(*fx);
    const Fxp::Expectation expected{SkarnFxIdentity::kUniqueId, 63, kChunkSize};
    // Parse rejects every proper prefix, from empty up to one byte short of the whole file.
    for (std::size_t length = 0; length < good.size(); ++length) {
        Fxp::Program program;
        ASSERT_FALSE(Fxp::Parse(reinterpret_cast<const std::uint8_t*>(good.data()), length, expected, &program))
            << length;
    }
    // Cuts at and around offsets 56, 60 and 68, where the chunk size, the chunk and the state
    // start, and near the end.
    for (std::size_t length : {0, 4, 55, 56, 59, 60, 63, 64, 67, 68, 4100, 4671}) {
        ASSERT_EQ(LoadBytes(*fx, good.substr(0, length)), Fxp::LoadResult::Failed) << length;
    }
    EXPECT_EQ(Fingerprint(*fx), before);

    std::string sizesWrong = good;
    PutBigEndianAt(sizesWrong, 4, 7);
    PutBigEndianAt(sizesWrong, 56, 0xFFFFFFFFu);
    // Nonsense in both size fields plus bytes past the end still loads as a chunk, and the state
    // is read exactly.
    EXPECT_EQ(LoadBytes(*fx, sizesWrong + "trailing bytes"), Fxp::LoadResult::Chunk);
    EXPECT_EQ(StateOf(*fx), Bytes(distinct));
}

TEST_F(FxpFileTest, NonFiniteCurveChangesNothing)
{
    auto source = NewSkarnFx();
    // The good file holds a new instance's state while fx holds DistinctState, so a load that
    // wrongly succeeded would show in the fingerprint.
    const std::string good = Save(*source);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        auto fx = NewSkarnFx();
        const ByteChunk distinct = DistinctState();
        fx->ReadStateChunk(&distinct, 0);
        const std::vector<std::uint8_t> before = Fingerprint(*fx);
        std::string file = good;
        std::vector<std::uint8_t> bytes(file.begin(), file.end());
        // The state starts at 68 in a saved file, so this poisons curve point 300 inside it.
        PutDoubleAt(bytes, 68 + CurvePointAt(300), bad);
        EXPECT_EQ(LoadBytes(*fx, std::string(bytes.begin(), bytes.end())), Fxp::LoadResult::Failed);
        EXPECT_EQ(Fingerprint(*fx), before);
    }
}

TEST_F(FxpFileTest, ParameterFormSetsValuesKeepsCurveAndRenames)
{
    auto fx = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    fx->ReadStateChunk(&distinct, 0);
    const std::vector<std::uint8_t> curveBefore = StateOf(*fx);
    std::vector<float> values(63);
    // Distinct values from 0.25 to 0.56 (0.25 + 0.005 * 62), each compared below against its own
    // float widened to double.
    for (int id = 0; id < 63; ++id) values[static_cast<std::size_t>(id)] = 0.25f + 0.005f * static_cast<float>(id);
    values[19] = 0.0f; // tempo sync off: the rate keeps its value
    values[24] = 0.0f; // the distortion type stays, so does its curve
    // Four out-of-range values: NaN and -0.5 must read back as 0, and 1.5 and infinity as 1.
    values[1] = std::numeric_limits<float>::quiet_NaN();
    values[2] = 1.5f;
    values[3] = -0.5f;
    values[4] = std::numeric_limits<float>::infinity();

    ASSERT_EQ(LoadBytes(*fx, ParamFormFile(values, "From Floats")), Fxp::LoadResult::Params);

    const std::vector<std::uint8_t> after = StateOf(*fx);
    // The bytes before kParamsAt, which hold the curve, must be untouched by the parameter form.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(kParamsAt), curveBefore.begin()));
    const std::map<int, double> expected = {{1, 0.0}, {2, 1.0}, {3, 0.0}, {4, 1.0}};
    for (int id = 0; id < 63; ++id) {
        const double want =
            expected.count(id) ? expected.at(id) : static_cast<double>(values[static_cast<std::size_t>(id)]);
        EXPECT_EQ(fx->GetParam(id)->Value(), want) << "id " << id;
    }
    EXPECT_EQ(fx->GetPresetName(fx->GetCurrentPresetIndex()), "From Floats");
}

TEST_F(FxpFileTest, ParameterFormWithoutEveryValueChangesNothing)
{
    auto fx = NewSkarnFx();
    const std::vector<std::uint8_t> before = Fingerprint(*fx);
    // The header still says 63 parameters, but only 62 floats follow.
    const std::string file = ParamFormFile(std::vector<float>(62, 0.5f), "Short");
    EXPECT_EQ(LoadBytes(*fx, file), Fxp::LoadResult::Failed);
    EXPECT_EQ(Fingerprint(*fx), before);
}

TEST_F(FxpFileTest, ProgramNamesAtTheFieldsLimits)
{
    auto fx = NewSkarnFx();
    // A name longer than the field is saved as its first 27 characters followed by a NUL.
    fx->ModifyCurrentPreset("A name that runs well past twenty-seven characters");
    std::string file = Save(*fx);
    EXPECT_EQ(file.substr(28, 28), std::string("A name that runs well past ") + '\0');

    const std::string full28 = "Exactly twenty-eight chars!!";
    ASSERT_EQ(full28.size(), 28u);
    // A name that fills all 28 bytes with no NUL still loads whole.
    file.replace(28, 28, full28);
    EXPECT_EQ(LoadBytes(*fx, file), Fxp::LoadResult::Chunk);
    EXPECT_EQ(std::string(fx->GetPresetName(0)), full28);
}

TEST_F(FxpFileTest, HostileFilesChangeNothing)
{
    auto fx = NewSkarnFx();
    // good is saved before DistinctState is read, so any of these files that loaded good's bytes
    // would change the fingerprint.
    const std::string good = Save(*fx);
    const ByteChunk distinct = DistinctState();
    fx->ReadStateChunk(&distinct, 0);
    const std::vector<std::uint8_t> before = Fingerprint(*fx);

    const std::string huge = folder.PathOf("huge.fxp");
    // kMaxFileBytes of padding after a valid file must make it fail, even though its start is
    // valid.
    WriteFileText(huge, good + std::string(Fxp::kMaxFileBytes, '\0'));
    const std::string fifo = folder.PathOf("fifo.fxp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string dir = folder.PathOf("dir.fxp");
    std::filesystem::create_directory(dir);
    const std::string garbage = folder.PathOf("garbage.fxp");
    std::string noise(4672, '\0');
    // Deterministic noise the length of a saved file.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 131 + 7);
    WriteFileText(garbage, noise);

    // The empty path is tried in the loop, and nullptr after it.
    for (const std::string& path : {huge, fifo, dir, garbage, folder.PathOf("missing.fxp"), std::string()}) {
        EXPECT_EQ(Fxp::Load(*fx, path.c_str()), Fxp::LoadResult::Failed) << path;
    }
    EXPECT_EQ(Fxp::Load(*fx, nullptr), Fxp::LoadResult::Failed);
    EXPECT_EQ(Fingerprint(*fx), before);
}

TEST_F(FxpFileTest, FailedSaveReportsFailureAndKeepsTheOldFile)
{
    auto fx = NewSkarnFx();
    const std::string target = folder.PathOf("kept.fxp");
    WriteFileText(target, "old content");
    // The parent is a regular file, so nothing can be created under it.
    const std::string blocked = folder.PathOf("kept.fxp/inside.fxp");
    EXPECT_FALSE(Fxp::Save(*fx, blocked.c_str()));
    EXPECT_FALSE(Fxp::Save(*fx, ""));
    EXPECT_FALSE(Fxp::Save(*fx, nullptr));
    const std::string dir = folder.PathOf("a-folder.fxp");
    std::filesystem::create_directory(dir);
    EXPECT_FALSE(Fxp::Save(*fx, dir.c_str()));
    // A save onto a directory must fail without removing it, and target must keep its old content
    // through all the failures.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(ReadFileText(target), "old content");
}

} // namespace

namespace {

// The editor's program buttons reach the files through the instance: only the
// VST 2 module has them, and a saved file becomes the last program file.
TEST_F(FxpFileTest, ThroughTheInstanceOnlyInTheVst2Module)
{
    auto vst3 = std::make_unique<SkarnFx>(IPlugInstanceInfo{EPlugFormat::VST3});
    const std::string path = folder.PathOf("instance.fxp");
    // A VST 3 instance refuses to save, and its refused save creates no file.
    EXPECT_FALSE(vst3->SaveFxpFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    // Fxp::Save works on the VST 3 instance, so the file it refuses to load is a valid one.
    WriteFileText(path, Save(*vst3));
    EXPECT_FALSE(vst3->LoadFxpFile(path));

    auto fx = NewSkarnFx();
    const ByteChunk distinct = DistinctState();
    fx->ReadStateChunk(&distinct, 0);
    ASSERT_TRUE(fx->SaveFxpFile(path));
    EXPECT_STREQ(fx->Configuration().LastProgramFile(), path.c_str());
    auto other = NewSkarnFx();
    ASSERT_TRUE(other->LoadFxpFile(path));
    EXPECT_EQ(StateOf(*other), Bytes(distinct));
    EXPECT_FALSE(other->SaveFxpFile(""));
}

// Loading either form of file makes it the last program file, as saving does;
// a file that fails to load leaves the last one.
TEST_F(FxpFileTest, LoadingEitherFormRecordsTheFile)
{
    auto fx = NewSkarnFx();
    const std::string chunkForm = folder.PathOf("chunk.fxp");
    WriteFileText(chunkForm, Save(*fx, "saved.fxp"));
    const std::string paramForm = folder.PathOf("params.fxp");
    WriteFileText(paramForm, ParamFormFile(std::vector<float>(63, 0.25f), "Params"));
    const std::string broken = folder.PathOf("broken.fxp");
    // Four bytes of magic alone, too short to load.
    WriteFileText(broken, "CcnK");

    auto other = NewSkarnFx();
    ASSERT_TRUE(other->LoadFxpFile(paramForm));
    EXPECT_STREQ(other->Configuration().LastProgramFile(), paramForm.c_str());
    ASSERT_TRUE(other->LoadFxpFile(chunkForm));
    EXPECT_STREQ(other->Configuration().LastProgramFile(), chunkForm.c_str());
    EXPECT_FALSE(other->LoadFxpFile(broken));
    EXPECT_STREQ(other->Configuration().LastProgramFile(), chunkForm.c_str());
}

} // namespace

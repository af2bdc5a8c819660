/*
 * Builds state chunks byte by byte in the layout the instance writes, a 4-byte integer, 512 curve
 * doubles and 63 parameter doubles, and feeds them to ReadStateChunk and StateChunkMatches on
 * fresh instances. Layout supplies a chunk that differs from a new instance in every point and
 * value, and the tests cut it, shift it, give it non-finite numbers or change its type to see what
 * the read accepts and where the curve lands. The last two tests compare each factory preset slot
 * and a preset recall against the programs BuildFactoryPrograms returns.
 */
#include "plugin/SkarnFx.h"

#include "parameters/ParameterTable.h"
#include "plugin/program/FactoryPrograms.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kCurvePoints = 512;
constexpr int kParams = 63;
// 4 + 8 * 512 = 4100, the first parameter's byte; kChunkBytes is 4100 + 8 * 63 = 4604.
constexpr int kParamStart = 4 + 8 * kCurvePoints;
constexpr int kChunkBytes = kParamStart + 8 * kParams;

struct Releaser {
    void operator()(SkarnFx* fx) const { delete fx; }
};
using Instance = std::unique_ptr<SkarnFx, Releaser>;

Instance NewInstance()
{
    return Instance(new SkarnFx(IPlugInstanceInfo{}));
}

// A chunk that differs from a new instance in every curve point and every
// parameter value (none of them 0), with the type left at 0.
struct Layout {
    std::array<double, kCurvePoints> curve;
    std::array<double, kParams> params;

    Layout()
    {
        // The points run evenly from -0.5 at i = 0 to 0.5 at i = 511.
        for (int i = 0; i < kCurvePoints; ++i) curve[i] = 0.5 * (-1.0 + 2.0 * i / 511.0);
        // Values go from 0.107 for id 0 to 0.107 + 0.013 * 62 = 0.913 for id 62, all inside 0..1
        // and none 0.
        for (int id = 0; id < kParams; ++id) params[id] = 0.107 + 0.013 * id;
        params[Morvane::Param::kDistortionType] = 0.0;
        // Tempo sync off: with it on, the mapping moves the phaser rate to a step.
        params[Morvane::Param::kPhaserTempoSync] = 0.0;
    }

    // Pads the full layout with 4-byte words until it reaches length, then cuts to exactly length:
    // 5000 gives 4604 layout bytes and 396 padding bytes; shorter lengths cut into the layout
    // itself.
    ByteChunk Bytes(int length = kChunkBytes) const
    {
        ByteChunk full;
        full.PutInt32(575);
        for (double v : curve) full.PutDouble(v);
        for (double v : params) full.PutDouble(v);
        while (full.Size() < length) full.PutInt32(0x7e7e7e7e);
        ByteChunk cut;
        cut.PutBytes(full.Bytes(), length);
        return cut;
    }
};

std::vector<double> CurveOf(const Morvane::DistortionChain& chain)
{
    const Morvane::DistortionCurve* c = chain.distortion.currentCurve;
    return std::vector<double>(c->points.data, c->points.data + c->points.size);
}

std::vector<double> ParamsOf(const SkarnFx& fx)
{
    std::vector<double> values;
    for (int id = 0; id < kParams; ++id) values.push_back(fx.GetParam(id)->Value());
    return values;
}

// What a chunk cut to a length does: without the whole layout (the curve and
// every parameter value) nothing changes and the read fails, so an older,
// shorter layout is refused; bytes after the layout are not read.
TEST(StateChunk, ShortChunksTable)
{
    const Layout layout;
    const std::vector<double> chunkCurve(layout.curve.begin(), layout.curve.end());
    const struct {
        int length;
        int result;
        bool curveApplied;
        int paramsRead;
    } rows[] = {
        {0, -1, false, 0},    {3, -1, false, 0},      {4, -1, false, 0},      {8, -1, false, 0},
        {2000, -1, false, 0}, {4099, -1, false, 0},   {4100, -1, false, 0},   {4108, -1, false, 0},
        {4603, -1, false, 0}, {4604, 4604, true, 63}, {5000, 4604, true, 63},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        Instance fx = NewInstance();
        // Parameter 62 is moved off its default before the read, so the before values are not only
        // defaults.
        fx->SetParameterFromEditor(62, 0.77);
        const std::vector<double> curveBefore = CurveOf(fx->Distortion().preview);
        const std::vector<double> paramsBefore = ParamsOf(*fx);

        const ByteChunk chunk = layout.Bytes(row.length);
        // Every length from 0 to 4603, one byte short, must give -1; 4604 and 5000 both return
        // 4604, so padding after the layout is left unread.
        EXPECT_EQ(fx->ReadStateChunk(&chunk, 0), row.result);

        // A refused read must leave both the preview and the audio curve as they were.
        const std::vector<double>& curve = row.curveApplied ? chunkCurve : curveBefore;
        EXPECT_EQ(CurveOf(fx->Distortion().preview), curve);
        EXPECT_EQ(CurveOf(fx->Distortion().audio), curve);
        for (int id = 0; id < kParams; ++id) {
            double expected = paramsBefore[id];
            // Only an applied row takes the layout values, and then for every id below paramsRead,
            // which is all 63.
            if (row.curveApplied && id < row.paramsRead) expected = layout.params[id];
            EXPECT_EQ(fx->GetParam(id)->Value(), expected) << "id " << id;
        }
    }
}

TEST(StateChunk, ReadsAtTheGivenPosition)
{
    const Layout layout;
    ByteChunk chunk;
    chunk.PutBytes("prefix....", 10);
    chunk.PutChunk(layout.Bytes());
    Instance fx = NewInstance();
    // Reading from 10 returns 10 + 4604 = 4614, the position just past the layout.
    EXPECT_EQ(fx->ReadStateChunk(&chunk, 10), 10 + kChunkBytes);
    EXPECT_EQ(fx->GetParam(0)->Value(), layout.params[0]);
    EXPECT_TRUE(fx->StateChunkMatches(&chunk, 10));

    Instance untouched = NewInstance();
    const std::vector<double> before = ParamsOf(*untouched);
    EXPECT_EQ(untouched->ReadStateChunk(&chunk, -1), -1);
    // Starting at size - 4099 leaves 4099 bytes, fewer than the 4604 a layout needs, so this read
    // fails like the one at -1.
    EXPECT_EQ(untouched->ReadStateChunk(&chunk, chunk.Size() - 4099), -1);
    EXPECT_EQ(ParamsOf(*untouched), before);
}

TEST(StateChunk, NonFiniteParameterValuesReadAsZeroBeforeTheClamp)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Layout layout;
    layout.params[0] = std::numeric_limits<double>::quiet_NaN();
    layout.params[1] = kInf;
    layout.params[2] = -kInf;
    layout.params[3] = 7.0;
    const ByteChunk chunk = layout.Bytes();
    Instance fx = NewInstance();
    EXPECT_EQ(fx->ReadStateChunk(&chunk, 0), kChunkBytes);
    // NaN ends as 0, +inf as 1, -inf as 0, and 7.0 is clamped to 1; parameter 4 shows the rest of
    // the chunk still applied.
    EXPECT_EQ(fx->GetParam(0)->Value(), 0.0);
    EXPECT_EQ(fx->GetParam(1)->Value(), 1.0);
    EXPECT_EQ(fx->GetParam(2)->Value(), 0.0);
    EXPECT_EQ(fx->GetParam(3)->Value(), 1.0);
    EXPECT_EQ(fx->GetParam(4)->Value(), layout.params[4]);
}

TEST(StateChunk, CurveWithANonFinitePointIsRefusedWhole)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        int point;
        double value;
    } rows[] = {{0, std::numeric_limits<double>::quiet_NaN()}, {100, -kInf}, {511, kInf}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.point);
        Layout layout;
        layout.curve[static_cast<std::size_t>(row.point)] = row.value;
        const ByteChunk chunk = layout.Bytes();
        Instance fx = NewInstance();
        ByteChunk before;
        fx->WriteStateChunk(&before);
        EXPECT_EQ(fx->ReadStateChunk(&chunk, 0), -1);
        EXPECT_TRUE(fx->StateChunkMatches(&before, 0));
        // After the refusal the audio curve still equals the preview curve.
        EXPECT_EQ(CurveOf(fx->Distortion().audio), CurveOf(fx->Distortion().preview));
    }
}

// Values are compared, not bytes: the count and the sign of a zero do not count.
TEST(StateChunk, MatchComparesCurveAndParameterValues)
{
    Instance fx = NewInstance();
    fx->SetParameterFromEditor(60, 0.0);
    ByteChunk state;
    fx->WriteStateChunk(&state);
    ByteChunk variant;
    variant.PutInt32(12345);
    // Copies from byte 4 up to 24 bytes before the end, that is up to 4580 = 4100 + 8 * 60, the
    // curve and parameters 0 to 59, behind a different leading integer.
    variant.PutBytes(state.Bytes() + 4, state.Size() - 4 - 8 * 3);
    // Parameter 60 is written as -0.0 where the instance holds 0.0, and must still match;
    // parameters 61 and 62 are copied after it.
    variant.PutDouble(-0.0);
    variant.PutBytes(state.Bytes() + state.Size() - 8 * 2, 8 * 2);
    EXPECT_TRUE(fx->StateChunkMatches(&variant, 0));
    fx->SetParameterFromEditor(62, 0.5);
    EXPECT_FALSE(fx->StateChunkMatches(&variant, 0));
    // A position of 1 shifts every double by a byte and must not match; neither does -1.
    EXPECT_FALSE(fx->StateChunkMatches(&state, 1));
    EXPECT_FALSE(fx->StateChunkMatches(&state, -1));
}

// The curve lands in the curve of the chunk's own type; the curve of the type
// that was current before keeps its points.
TEST(StateChunk, CurveGoesToTheTypeOfTheChunk)
{
    constexpr int kType = 7;
    Instance fx = NewInstance();
    const Morvane::Distortion& preview = fx->Distortion().preview.distortion;
    const Morvane::Distortion& audio = fx->Distortion().audio.distortion;
    const std::vector<double> typeZero(preview.typeCurves[0].points.data,
                                       preview.typeCurves[0].points.data + kCurvePoints);
    Layout layout;
    // The type is stored normalized: 7 / 41 is about 0.1707, and the read must select curve slot
    // 7.
    layout.params[Morvane::Param::kDistortionType] = kType / 41.0;
    const ByteChunk chunk = layout.Bytes();
    ASSERT_EQ(fx->ReadStateChunk(&chunk, 0), kChunkBytes);
    const std::vector<double> chunkCurve(layout.curve.begin(), layout.curve.end());
    for (const Morvane::Distortion* d : {&preview, &audio}) {
        EXPECT_EQ(d->currentCurve, &d->typeCurves[kType]);
        EXPECT_EQ(
            std::vector<double>(d->typeCurves[kType].points.data, d->typeCurves[kType].points.data + kCurvePoints),
            chunkCurve);
        EXPECT_EQ(std::vector<double>(d->typeCurves[0].points.data, d->typeCurves[0].points.data + kCurvePoints),
                  typeZero);
    }
}

// Slot n holds factory program n: its name, its values and the built-in
// curve of its type.
TEST(StateChunk, FactoryProgramsFillTheHundredPresetSlots)
{
    const std::vector<Morvane::SkarnFxProgram> programs = Morvane::BuildFactoryPrograms();
    Instance fx = NewInstance();
    ASSERT_EQ(fx->NPresets(), 100);
    ASSERT_EQ(programs.size(), 100u);
    const Morvane::Distortion& preview = fx->Distortion().preview.distortion;
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE(n);
        const Morvane::SkarnFxProgram& program = programs[static_cast<std::size_t>(n)];
        EXPECT_TRUE(fx->IsPresetFilled(n));
        EXPECT_EQ(fx->GetPresetName(n), program.name);
        ByteChunk expected;
        expected.PutInt32(575);
        // A slot's expected chunk is the same leading integer followed by the program's state
        // values built from its type's original table, compared byte for byte.
        for (double v : program.StateValues(preview.OriginalTable(program.DistortionTypeId()))) expected.PutDouble(v);
        ByteChunk stored;
        ASSERT_TRUE(fx->GetPresetChunk(n, &stored));
        EXPECT_TRUE(stored.IsEqual(expected));
    }
    // The instance starts on slot 0, and its running values are those of the first program.
    EXPECT_EQ(fx->GetCurrentPresetIndex(), 0);
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) {
        EXPECT_EQ(fx->RunningValues().Value(id), programs.front().ValueOf(id)) << id;
    }
}

// A preset recall brings back the built-in curve even over a drawn one.
TEST(StateChunk, RecallRestoresTheProgramAndItsBuiltInCurve)
{
    const std::vector<Morvane::SkarnFxProgram> programs = Morvane::BuildFactoryPrograms();
    const Morvane::SkarnFxProgram& program = programs[27];
    Instance fx = NewInstance();
    Layout drawn;
    // The drawn chunk takes program 27's type, so the drawn points land in the very curve the
    // recall must restore.
    drawn.params[Morvane::Param::kDistortionType] = program.ValueOf(Morvane::Param::kDistortionType);
    const ByteChunk chunk = drawn.Bytes();
    ASSERT_EQ(fx->ReadStateChunk(&chunk, 0), kChunkBytes);

    ASSERT_TRUE(fx->RecallPreset(27));
    EXPECT_EQ(fx->GetCurrentPresetIndex(), 27);
    const double* table = fx->Distortion().preview.distortion.OriginalTable(program.DistortionTypeId());
    const std::vector<double> builtIn(table, table + kCurvePoints);
    // Both curves must be the built-in table again, and every parameter the program's value.
    EXPECT_EQ(CurveOf(fx->Distortion().preview), builtIn);
    EXPECT_EQ(CurveOf(fx->Distortion().audio), builtIn);
    for (int id = 0; id < kParams; ++id) EXPECT_EQ(fx->GetParam(id)->Value(), program.ValueOf(id)) << id;
}

} // namespace

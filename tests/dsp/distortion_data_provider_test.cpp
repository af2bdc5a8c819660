/*
 * Checks DistortionDataProvider, which fills a fixed set of 512-point tables within [-1, 1] from a
 * seeded random sequence and from stored arrays. It also checks the table helpers Smooth, Free,
 * NormalizePeak, ClampCurve and BuildSoftKnee. Building reseeds the shared sequence and consumes a
 * fixed number of draws, so the tests pin both the draws and the table values that depend on where
 * each table reads in that sequence. Banks share one set of arrays unless a bank generates again,
 * which gives it arrays of its own. The fixture reads table t at point 256 + k and at its mirror
 * 255 - k.
 */
#include "dsp/DistortionCurve.h"
#include "dsp/DistortionDataProvider.h"
#include "dsp/DistortionType.h"
#include "dsp/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Morvane {
namespace {

constexpr int kN = DistortionDataProvider::kTableLength;

// Identity input of positive-half point k, which is point 256 + k: k = 0 gives 1/511 and k = 255
// gives 1.
double InputOfPositive(int k)
{
    return (2.0 / 511) * (256 + k) - 1;
}

// Built once: every bank is identical, and building costs the generator state.
class DistortionDataProviderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank = new DistortionDataProvider; }
    static void TearDownTestSuite()
    {
        delete bank;
        bank = nullptr;
    }

    static const double* Table(int t) { return bank->tables[t].data; }
    // Pos and Neg with the same k name a pair mirrored around the centre: k = 0 is points 256 and
    // 255, and k = 255 is points 511 and 0.
    static double Pos(int t, int k) { return Table(t)[256 + k]; }
    static double Neg(int t, int k) { return Table(t)[255 - k]; }

    static DistortionDataProvider* bank;
};

DistortionDataProvider* DistortionDataProviderTest::bank = nullptr;

TEST(RandomSequenceTest, FirstDrawsAfterTheBankSeed)
{
    // Pins the first draws from the seed the bank uses; the later tests that count draws rest on
    // this sequence.
    Srand(1600);
    const int first = Rand();
    const int second = Rand();
    const int third = Rand();
    EXPECT_EQ(first, 5263);
    EXPECT_EQ(second, 1969);
    EXPECT_EQ(third, 30216);
}

TEST(DistortionDataProviderBankTest, ConsumesExactly1600DrawsAndLeavesTheSequenceThere)
{
    // Takes 1600 draws from seed 1600 by hand, to find where a bank should leave the sequence.
    Srand(1600);
    for (int i = 0; i < 1600; ++i) Rand();
    const int next = Rand();
    const int afterNext = Rand();

    Srand(12345); // whatever came before, the bank reseeds
    DistortionDataProvider bank;
    // The draws after building match those after 1600 hand draws, so construction takes exactly
    // that many.
    EXPECT_EQ(Rand(), next);
    EXPECT_EQ(Rand(), afterNext);
}

TEST(DistortionDataProviderBankTest, TwoBanksAreIdentical)
{
    auto first = std::make_unique<DistortionDataProvider>();
    // Reseeding between the two builds shows that the tables do not depend on the sequence's
    // earlier state.
    Srand(77);
    auto second = std::make_unique<DistortionDataProvider>();
    for (int t = 0; t < DistortionDataProvider::kTableCount; ++t) {
        ASSERT_EQ(first->tables[t].count, kN);
        ASSERT_EQ(second->tables[t].count, kN);
        EXPECT_TRUE(std::equal(first->tables[t].data, first->tables[t].data + kN, second->tables[t].data)) << t;
    }
}

TEST(DistortionDataProviderBankTest, BanksShareOneSetOfArrays)
{
    DistortionDataProvider first;
    DistortionDataProvider second;
    // Pointer equality: both banks read the very same arrays, not equal copies.
    for (int t = 0; t < DistortionDataProvider::kTableCount; ++t)
        EXPECT_EQ(first.tables[t].data, second.tables[t].data) << t;
}

// A bank that generates again writes only arrays of its own: the others keep
// reading the shared ones, and each bank frees only what it allocated.
TEST(DistortionDataProviderBankTest, GeneratingAgainTakesArraysOfItsOwn)
{
    auto shared = std::make_unique<DistortionDataProvider>();
    std::vector<std::vector<double>> before;
    // Copies the shared values before another bank generates, so it can be shown later that they
    // were not overwritten.
    for (const CurveTable& t : shared->tables) before.emplace_back(t.data, t.data + t.count);
    {
        DistortionDataProvider own;
        own.GenerateCurves();
        for (int t = 0; t < DistortionDataProvider::kTableCount; ++t) {
            ASSERT_NE(own.tables[t].data, shared->tables[t].data) << t;
            ASSERT_EQ(own.tables[t].count, kN);
            // Generating again writes the same values into the new arrays.
            EXPECT_TRUE(std::equal(before[t].begin(), before[t].end(), own.tables[t].data)) << t;
        }
        own.tables[5].data[0] = 0.5; // its own array: nobody else sees this
    }
    // A bank built after own is gone still finds the shared arrays with their old values.
    DistortionDataProvider later;
    for (int t = 0; t < DistortionDataProvider::kTableCount; ++t) {
        EXPECT_EQ(later.tables[t].data, shared->tables[t].data) << t;
        EXPECT_TRUE(std::equal(before[t].begin(), before[t].end(), shared->tables[t].data)) << t;
    }
}

TEST_F(DistortionDataProviderTest, EveryValueIsFiniteAndWithinTheUnitRange)
{
    for (int t = 0; t < DistortionDataProvider::kTableCount; ++t) {
        for (int i = 0; i < kN; ++i) {
            const double v = Table(t)[i];
            ASSERT_TRUE(std::isfinite(v) && v >= -1.0 && v <= 1.0) << "table " << t << " point " << i << " = " << v;
        }
    }
}

TEST_F(DistortionDataProviderTest, EveryTypeTableHasContent)
{
    // GetDistortionTypeTable gives the table index of each type id; no type may point at an
    // all-zero table.
    for (int id = 0; id < kDistortionTypeCount; ++id) {
        const double* data = Table(GetDistortionTypeTable(id));
        EXPECT_TRUE(std::any_of(data, data + kN, [](double v) { return v != 0; })) << id;
    }
    // Tables 80 and 82 must also end on a non-zero last point.
    for (int t : {80, 82}) EXPECT_NE(Table(t)[kN - 1], 0.0) << t;
}

TEST_F(DistortionDataProviderTest, OddTablesMirrorTheirPositiveHalfExactly)
{
    // These tables are odd functions: the negative half is the exact negation of the positive
    // half, compared with == and no tolerance.
    const int oddTables[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 29, 34, 35,
                             36, 37, 38, 39, 40, 41, 42, 43, 44, 79, 80, 81, 82};
    for (int t : oddTables) {
        for (int k = 0; k < 256; ++k) ASSERT_EQ(Neg(t, k), -Pos(t, k)) << "table " << t << " k " << k;
    }
}

struct PointCase {
    int table;
    int point;
    double value;
};

TEST_F(DistortionDataProviderTest, StatedPoints)
{
    // Table 0 is the identity, so its centre pair sits at ±1/511. Tables 3, 4 and 81 hold a
    // constant from a knee upward, which is why two or three of their points share a value. Table
    // 38 peaks at the centre pair and falls to zero at both ends.
    const PointCase cases[] = {
        {0, 0, -1.0},
        {0, 511, 1.0},
        {0, 255, -1.0 / 511},
        {0, 256, 1.0 / 511},
        {1, 511, 0.7},
        {2, 511, 0.7749999999999999},
        {3, 256 + 128, 0.5},
        {3, 511, 0.5},
        {4, 256 + 152, 0.524198838852486},
        {4, 256 + 153, 0.524198838852486},
        {4, 511, 0.524198838852486},
        {81, 256 + 252, 0.980415102098261},
        {81, 511, 0.980415102098261},
        {17, 256 + 128, 0.97},
        {17, 511, 0.7293945312500001},
        {9, 256, 0.0},
        {9, 511, 1.0},
        {38, 256, 1.0},
        {38, 255, -1.0},
        {38, 0, 0.0},
        {38, 511, 0.0},
    };
    for (const PointCase& c : cases)
        EXPECT_NEAR(Table(c.table)[c.point], c.value, 1e-15) << "table " << c.table << " point " << c.point;
}

TEST_F(DistortionDataProviderTest, IdentityBelowTheKnees)
{
    struct KneeCase {
        int table;
        int firstChanged; // positive-half index of the first point off the identity
    };
    // For each table the positive half follows the identity up to firstChanged, and the point at
    // firstChanged lies below the identity.
    const KneeCase cases[] = {{1, 153}, {2, 153}, {3, 128}, {4, 102}, {81, 249}};
    for (const KneeCase& c : cases) {
        SCOPED_TRACE(c.table);
        for (int k = 0; k < c.firstChanged; ++k) ASSERT_DOUBLE_EQ(Pos(c.table, k), InputOfPositive(k)) << k;
        EXPECT_LT(Pos(c.table, c.firstChanged), InputOfPositive(c.firstChanged));
    }
}

TEST_F(DistortionDataProviderTest, FullClipIsZeroOnlyAtTheCentre)
{
    for (int i = 0; i < kN; ++i) {
        // Points 254 to 257 are zero, every point below them is -1 and every point above them is
        // 1; for example, 253 gives -1 and 258 gives 1.
        const double expected = i < 254 ? -1.0 : i > 257 ? 1.0 : 0.0;
        ASSERT_EQ(Table(8)[i], expected) << i;
    }
}

// Pins where table 33's draws fall in the sequence: after the 704 of tables
// 23 ... 26 and the 384 of tables 27 and 28, two per point.
TEST_F(DistortionDataProviderTest, NoiseTableDrawsFollowTheEarlierNoisePasses)
{
    Srand(1600);
    // The extra 2 steps over the pair drawn for point 0, which the table still stores as zero, so
    // u1 and u2 are draws 1091 and 1092 after the seed.
    for (int i = 0; i < 704 + 384 + 2; ++i) Rand();
    // Maps a draw from 0 ... 32767 onto -1 ... 1.
    const double u1 = Rand() / 32767.0 * 2 - 1;
    const double u2 = Rand() / 32767.0 * 2 - 1;
    const double pi = 3.141592653589793;
    const double x = InputOfPositive(1);
    const double c = 1 - x;
    const double p = std::sin(x * 3 * pi) * 1.5 * c + x + std::sin(x * 6 * pi) * c + (u1 * 0.5 + x) * (c * c * c);
    // The negative half at the same k uses its own terms and its own draw and is then negated, so
    // this table is not odd.
    const double n = -(std::cos(x * 5 * pi) * 1.25 * c + x + std::sin(x * 10 * pi) * c + (u2 * 0.5 + x) * (c * c * c));
    EXPECT_NEAR(Pos(33, 1), std::clamp(p, -1.0, 1.0), 1e-12);
    EXPECT_NEAR(Neg(33, 1), std::clamp(n, -1.0, 1.0), 1e-12);
    EXPECT_EQ(Pos(33, 0), 0.0);
    EXPECT_EQ(Neg(33, 0), 0.0);
}

struct SampledPoint {
    int point;
    double table61;
    double table78;
};

// Reference values of tables 61 and 78 every 32 points, rounded to four decimals; hence the
// tolerance of half a unit in the fourth place.
const SampledPoint kSampledPoints[] = {
    {0, -0.9777, -0.7984},   {32, -0.6406, -0.6440}, {64, -0.3540, -0.4238}, {96, -0.7860, -0.5214},
    {128, -0.8486, 0.0024},  {160, -0.1284, 0.0523}, {192, 0.1224, -0.2450}, {224, -0.9828, -0.6779},
    {255, -0.0000, -0.0360}, {256, 0.0000, -0.0188}, {288, -0.7949, 0.2450}, {320, -0.0146, 0.6738},
    {352, -0.2418, 0.9817},  {384, 0.4126, 0.9817},  {416, 0.6402, 0.5050},  {448, 0.5501, 0.9813},
    {480, 0.6382, 0.3525},   {511, 0.7108, 0.4176},
};

TEST_F(DistortionDataProviderTest, HandShapedTablesPassThroughTheirSampledPoints)
{
    for (const SampledPoint& s : kSampledPoints) {
        EXPECT_NEAR(Table(61)[s.point], s.table61, 0.00005) << s.point;
        EXPECT_NEAR(Table(78)[s.point], s.table78, 0.00005) << s.point;
    }
    // Table 61 also changes sign across the centre pair.
    EXPECT_LE(Table(61)[255], 0.0);
    EXPECT_GE(Table(61)[256], 0.0);
}

TEST_F(DistortionDataProviderTest, HandShapedTablesReachTheirExtremesWhereDrawn)
{
    // min_element and max_element return the first extreme they meet, so a tie reports the lowest
    // index.
    auto argMin = [](const double* t) { return static_cast<int>(std::min_element(t, t + kN) - t); };
    auto argMax = [](const double* t) { return static_cast<int>(std::max_element(t, t + kN) - t); };
    EXPECT_EQ(argMin(Table(61)), 97);
    EXPECT_EQ(Table(61)[97], -1.0);
    EXPECT_EQ(argMax(Table(61)), 383);
    EXPECT_EQ(Table(61)[383], 1.0);
    EXPECT_EQ(argMin(Table(78)), 214);
    EXPECT_EQ(Table(78)[214], -1.0);
    // Table 78's maximum may sit a few points off 348; its value matches the 0.9817 sampled at 352
    // and 384.
    EXPECT_NEAR(argMax(Table(78)), 348, 4);
    EXPECT_NEAR(Table(78)[argMax(Table(78))], 0.9817, 0.00005);
}

TEST_F(DistortionDataProviderTest, StoredTablesReadBackExactlyThroughACosineCurve)
{
    DistortionCurve scratch;
    for (int t : {61, 78}) {
        // Stored copies of tables 61 and 78, which the bank's tables must equal bit for bit.
        const double* stored =
            t == 61 ? DistortionDataProvider::kStoredTable61 : DistortionDataProvider::kStoredTable78;
        std::copy(stored, stored + kN, scratch.points.data);
        for (int a = 0; a < kN; ++a) {
            ASSERT_EQ(Table(t)[a], stored[a]) << t << ' ' << a;
            // The literal is the grid step, about 2/511, so a times it minus 1 lands on point a,
            // where a cosine lookup must return the stored point exactly.
            ASSERT_EQ(scratch.Lookup(a * 0.003913894324853229 - 1, scratch.points.data), stored[a]) << t << ' ' << a;
        }
    }
}

TEST(CurveTableTest, SmoothPullsTheEndsOutward)
{
    // An all-zero table shows the end treatment alone: the top end pulls up to 0.125 and 0.0625,
    // and the bottom end down to -1/12 and -1/24.
    std::vector<double> v(kN, 0.0);
    CurveTable table{static_cast<std::uint16_t>(kN), v.data()};
    table.Smooth();
    EXPECT_DOUBLE_EQ(v[511], 0.125);
    EXPECT_DOUBLE_EQ(v[510], 0.0625);
    EXPECT_DOUBLE_EQ(v[0], -1.0 / 12);
    EXPECT_DOUBLE_EQ(v[1], -1.0 / 24);
    // Detaches the vector's storage from the table; the vector owns that storage and frees it.
    table.data = nullptr;
}

TEST(CurveTableTest, SmoothClampsEveryStep)
{
    std::vector<double> v(kN, 0.0);
    // A ±50 spike pair must still smooth into values within [-1, 1].
    v[200] = 50;
    v[201] = -50;
    CurveTable table{static_cast<std::uint16_t>(kN), v.data()};
    table.Smooth();
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double x) { return x >= -1 && x <= 1; }));
    table.data = nullptr;
}

TEST(CurveTableTest, FreeReleasesAndForgetsTheArray)
{
    CurveTable table{static_cast<std::uint16_t>(kN), new double[kN]()};
    table.Free();
    EXPECT_EQ(table.data, nullptr);
    // A second Free on the now-null table does nothing and keeps data null.
    table.Free();
    EXPECT_EQ(table.data, nullptr);
}

TEST(NormalizePeakTest, ScalesToThePeakOrLeavesSilenceAlone)
{
    struct Case {
        std::vector<double> in;
        double peak;
        std::vector<double> out;
    };
    // Scales so the largest magnitude equals peak: {0.25, -2, 1} has magnitude 2 and gets a factor
    // of 0.5. A block already at its peak stays put, and silence or an empty block stays as it is
    // and finite.
    const Case cases[] = {
        {{0.5, -0.25, 0, 0}, 1, {1, -0.5, 0, 0}},
        {{0.25, -2, 1}, 1, {0.125, -1, 0.5}},
        {{0.5, -0.25}, 0.5, {0.5, -0.25}},
        {{0, 0, 0}, 1, {0, 0, 0}},
        {{}, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> v = c.in;
        NormalizePeak(v.data(), static_cast<int>(v.size()), c.peak);
        EXPECT_EQ(v, c.out);
        for (double x : v) EXPECT_TRUE(std::isfinite(x));
    }
}

TEST(ClampCurveTest, LimitsToTheUnitRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Values above 1 become 1, values below -1 become -1, the infinities go to their ends, and NaN
    // becomes 0.
    std::vector<double> v = {-3, -1, -0.5, 0, 0.75, 1, 1e300, -inf, std::nan("")};
    ClampCurve(v.data(), static_cast<int>(v.size()));
    EXPECT_EQ(v, (std::vector<double>{-1, -1, -0.5, 0, 0.75, 1, 1, -1, 0}));
}

TEST(BuildSoftKneeTest, HoldsTheLastKneeValueAboveTheKnee)
{
    std::vector<double> v(kN, 0.0);
    CurveTable table{static_cast<std::uint16_t>(kN), v.data()};
    // Gives the same knee as table 4: the value reached at positive-half point 152 is held for
    // points 153 ... 255, and the negative half mirrors it exactly.
    DistortionDataProvider::BuildSoftKnee(table, 0.5, 0.2, 4);
    const double held = v[256 + 152];
    EXPECT_NEAR(held, 0.524198838852486, 1e-15);
    for (int k = 153; k < 256; ++k) ASSERT_EQ(v[256 + k], held) << k;
    for (int k = 0; k < 256; ++k) ASSERT_EQ(v[255 - k], -v[256 + k]) << k;
    table.data = nullptr;
}

} // namespace
} // namespace Morvane

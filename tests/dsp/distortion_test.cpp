/*
 * Checks a Distortion unit. It covers loading the 42 type curves from a shared
 * DistortionDataProvider, the per-sample path in Process of lookup, drive gain, clip, loudness
 * mode and dry/wet mix, the parameter setters and the curve actions. Drive reaches the signal
 * through a one-pole smoother whose state steps toward drive once per frame and stays frozen while
 * drive is zero or the unit is off, so tests call Settle before measuring gain. The fixture builds
 * one bank for the suite and a fresh, initialised unit per test. Curve actions work on the current
 * curve, and types 12 and 41 share one curve.
 */
#include "dsp/Distortion.h"

#include "dsp/DistortionDataProvider.h"
#include "dsp/FastSine.h"
#include "dsp/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <numbers>
#include <vector>

namespace Morvane {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

std::vector<double> Points(const DistortionCurve& c)
{
    return std::vector<double>(c.points.data, c.points.data + c.length);
}

void Fill(StereoBuffer& b, double l, double r)
{
    for (int i = 0; i < b.size; ++i) {
        b.left[i] = l;
        b.right[i] = r;
    }
}

// The bank is expensive to build; one serves every test.
class DistortionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank = new DistortionDataProvider(); }
    static void TearDownTestSuite()
    {
        delete bank;
        bank = nullptr;
    }

    void SetUp() override { unit.Init(); }

    // Drives the unit at full drive until the smoothed drive has settled.
    void Settle(double drive = 1.0)
    {
        unit.drive = drive;
        StereoBuffer b;
        b.EnsureSize(1024);
        // Four 1024-frame blocks step the smoother 4096 times; with a = 0.9777 the remaining gap
        // shrinks by 0.9777^4096, far below a double's precision near 1.
        for (int k = 0; k < 4; ++k) unit.Process(b, 1024);
    }

    // One frame of x in both channels through the unit.
    double ProcessOne(double x)
    {
        StereoBuffer b;
        b.EnsureSize(1);
        Fill(b, x, x);
        unit.Process(b, 1);
        // Both channels carry x, so the left output stands for either one.
        return b.left[0];
    }

    // Makes the current curve an exact straight line with linear lookup.
    void UseIdentityLinear()
    {
        unit.ApplyCurveAction(Distortion::kResetIdentity);
        // An interpolation value of 0.5 selects mode 1, the linear lookup, on every type curve.
        unit.SetInterpolation(0.5);
    }

    static DistortionDataProvider* bank;
    // Built with the static bank, which SetUpTestSuite creates before any test object exists.
    Distortion unit{bank};
};

DistortionDataProvider* DistortionTest::bank = nullptr;

TEST_F(DistortionTest, InitLoadsEveryTypeFromItsTableAndNamesIt)
{
    EXPECT_EQ(unit.typeMap.size(), 42u);
    EXPECT_EQ(unit.currentCurve, unit.typeMap.at(0));
    EXPECT_EQ(unit.typeMap.at(12), unit.typeMap.at(41));
    EXPECT_EQ(unit.typeMap.at(41)->name, "More in PRO version");
    EXPECT_EQ(unit.typeMap.at(0)->name, "Linear");
    EXPECT_EQ(unit.typeMap.at(39)->name, "Public Enemy/U:MAK");
    const struct {
        int type;
        int table;
    } cases[] = {{1, 1}, {8, 19}, {12, 13}, {17, 34}, {39, 61}, {40, 78}, {41, 13}};
    for (const auto& c : cases) {
        const std::vector<double> table(bank->tables[c.table].data, bank->tables[c.table].data + 512);
        EXPECT_EQ(Points(*unit.typeMap.at(c.type)), table) << c.type;
        EXPECT_EQ(unit.OriginalTable(c.type), bank->tables[c.table].data) << c.type;
    }
    EXPECT_EQ(unit.OriginalTable(0), bank->tables[0].data);
    // Type ids outside 0 ... 41 fall back to table 0.
    EXPECT_EQ(unit.OriginalTable(42), bank->tables[0].data);
    EXPECT_EQ(unit.OriginalTable(-3), bank->tables[0].data);
    EXPECT_EQ(unit.driveSmoother.a, 0.9777);
    EXPECT_EQ(Points(unit.stagingCurve), Points(DistortionCurve()));
}

TEST_F(DistortionTest, ZeroDriveAndOffFlagLeaveTheBlockBitExact)
{
    // With drive still at its initial zero, processing must return the block unchanged, bit for
    // bit.
    unit.SetType(30.0 / 41.0);
    StereoBuffer b;
    b.EnsureSize(300);
    Srand(7);
    for (int i = 0; i < 300; ++i) {
        b.left[i] = Rand() / 16384.0 - 1.0;
        b.right[i] = -b.left[i] * 0.3;
    }
    const std::vector<double> l(b.left, b.left + 300), r(b.right, b.right + 300);
    unit.Process(b, 300);
    EXPECT_EQ(std::vector<double>(b.left, b.left + 300), l);
    EXPECT_EQ(std::vector<double>(b.right, b.right + 300), r);

    unit.drive = 1.0;
    unit.SetOff(true);
    unit.Process(b, 300);
    EXPECT_EQ(std::vector<double>(b.left, b.left + 300), l);
    // The off flag also keeps the smoother from stepping, so its state stays 0 despite a drive of
    // 1.
    EXPECT_EQ(unit.driveSmoother.state, 0.0);
}

TEST_F(DistortionTest, DriveReturningFromZeroGlidesOnFromTheKeptState)
{
    unit.drive = 1.0;
    StereoBuffer b;
    b.EnsureSize(10);
    unit.Process(b, 10);
    const double kept = unit.driveSmoother.state;
    unit.drive = 0.0;
    unit.Process(b, 10);
    // At zero drive the smoother keeps its state instead of decaying.
    EXPECT_EQ(unit.driveSmoother.state, kept);
    unit.drive = 0.2;
    unit.Process(b, 1);
    // One frame at drive 0.2 takes a single step, a × state + (1 - a) × target, with a = 0.9777.
    EXPECT_EQ(unit.driveSmoother.state, 0.9777 * kept + (1.0 - 0.9777) * 0.2);
}

TEST_F(DistortionTest, SettledGainPerLoudnessModeAndType)
{
    const struct {
        int type;
        double gain;
    } cases[] = {{0, 16.0},   {1, 8.0},    {2, 8.0},  {4, 8.0},   {3, 12.432}, {5, 12.432},
                 {6, 12.432}, {7, 12.432}, {8, 16.0}, {12, 16.0}, {41, 16.0}};
    const double x = 0.02; // small enough that g*x stays below the clip
    for (const auto& c : cases) {
        unit.SetType(c.type / 41.0);
        UseIdentityLinear();
        unit.loudnessMode = 1;
        Settle();
        const double y = ProcessOne(x);
        // At a settled drive of 1 the dry and wet shares are 0.5 each, so removing the dry half
        // and dividing by the wet half leaves the gain. In mode 1 that gain is 16 times the type
        // gain: type 1's 8 means a type gain of 0.5, and 12.432 means one of 0.777.
        EXPECT_NEAR((y - 0.5 * x) / (0.5 * x), c.gain, 1e-9) << c.type;
    }
}

// Where the clip decides a sample whatever the cosine weight, the block path
// spares the weight's library call; every sample still comes out, bit for
// bit, as the lookup, gain, clip and mix of that sample. The curve's points
// sit right at the clip's edge and just beyond it, on both sides of zero,
// tiny, huge and far apart from their neighbours.
TEST_F(DistortionTest, SettledCosineLookupIsThePerSampleFormulaAtAndBeyondTheClip)
{
    unit.SetType(0.0); // a type gain of 1
    unit.SetInterpolation(1.0);
    DistortionCurve& curve = *unit.currentCurve;
    for (int mode : {0, 1, 2})
        for (double drive : {0.1, 0.6, 1.0}) {
            unit.loudnessMode = mode;
            Settle(drive);
            ASSERT_TRUE(unit.driveSmoother.Settled(unit.drive));
            const double d = unit.driveSmoother.state;
            // The drive gain is 2d in mode 0 and d × kGainRange + 1 otherwise.
            const double g = mode == 0 ? 2.0 * d : d * Distortion::kGainRange + 1.0;
            // Points at ±edge sit exactly where g times the point reaches the clip.
            const double edge = 1.0 / g;
            const double points[] = {
                edge,
                edge * (1.0 + 0x1p-30),
                edge * (1.0 + 0x1p-29),
                edge * (1.0 - 1e-15),
                -edge,
                -edge * (1.0 + 0x1p-29),
                0.0,
                1e-300,
                -1e-300,
                5.0,
                -5.0,
                1e300,
                edge * 0x1p21,
                0.7,
                -0.7,
                2.0 * edge,
            };
            Srand(11);
            for (int i = 0; i < curve.length; ++i)
                curve.points.data[i] =
                    i % 3 == 2 ? Rand() / 8192.0 - 2.0 : points[(i * 7 + i / 16) % std::size(points)];
            StereoBuffer b;
            b.EnsureSize(1000);
            for (int i = 0; i < 1000; ++i) {
                // Every fourth frame repeats the previous left sample and every fifth copies left
                // into right, so held and mono frames both occur; inputs span about -1.1 ... 1.1.
                b.left[i] = i % 4 == 1 ? b.left[i - 1] : Rand() / 14894.0 - 1.1;
                b.right[i] = i % 5 == 0 ? b.left[i] : Rand() / 14894.0 - 1.1;
            }
            const std::vector<double> l(b.left, b.left + 1000), r(b.right, b.right + 1000);
            unit.Process(b, 1000);
            const auto want = [&](double x) {
                // Lookup, gain and clip, after which mode 2 maps the clipped value through 2
                // sin(πy/2).
                double y = std::clamp(g * curve.Lookup(x, curve.points.data), -1.0, 1.0);
                if (mode == 2) y = 2.0 * SinPi(0.5 * y);
                // The wet share is half the settled drive.
                const double h = d * 0.5;
                return (1.0 - h) * x + h * y;
            };
            for (int i = 0; i < 1000; ++i) {
                const double wl = want(l[i]), wr = want(r[i]);
                ASSERT_EQ(std::memcmp(&b.left[i], &wl, sizeof wl), 0) << mode << ' ' << drive << ' ' << l[i];
                ASSERT_EQ(std::memcmp(&b.right[i], &wr, sizeof wr), 0) << mode << ' ' << drive << ' ' << r[i];
            }
        }
}

TEST_F(DistortionTest, LoudnessModeZeroMixesHalfDryHalfDoubledAndClipped)
{
    UseIdentityLinear();
    unit.loudnessMode = 0;
    Settle();
    for (double x : {-0.9, -0.3, 0.0, 0.2, 0.45, 0.8}) {
        // Settled mode 0 has g = 2 and equal dry and wet shares.
        const double expected = 0.5 * x + 0.5 * std::clamp(2.0 * x, -1.0, 1.0);
        EXPECT_NEAR(ProcessOne(x), expected, 1e-12) << x;
    }
}

TEST_F(DistortionTest, LoudnessModeTwoSoftClipsToTwo)
{
    UseIdentityLinear();
    unit.loudnessMode = 2;
    Settle();
    // A gain of 16 clips 0.5 to 1, which mode 2 turns into 2 sin(π/2) = 2; half of that is the 1.0
    // added to the dry 0.25.
    EXPECT_NEAR(ProcessOne(0.5), 0.5 * 0.5 + 1.0, 1e-12);
    EXPECT_NEAR(ProcessOne(-0.7), -0.5 * 0.7 - 1.0, 1e-12);
    // Inside the clip: 2 sin(16 x pi/2).
    EXPECT_NEAR(ProcessOne(0.01), 0.005 + std::sin(0.16 * std::numbers::pi / 2.0), 1e-9);
}

TEST_F(DistortionTest, OversizedAndEmptyBlocksChangeNothing)
{
    unit.drive = 1.0;
    StereoBuffer b;
    b.EnsureSize(2048);
    Fill(b, 0.5, 0.5);
    // 2048 frames exceed the prepared block size, so the call is ignored, smoother included; a
    // count of 0 is ignored too.
    unit.Process(b, 2048);
    unit.Process(b, 0);
    EXPECT_EQ(b.left[0], 0.5);
    EXPECT_EQ(b.left[2047], 0.5);
    EXPECT_EQ(unit.driveSmoother.state, 0.0);
    unit.SetBlockSize(2048);
    unit.Process(b, 2048);
    EXPECT_NE(b.left[2047], 0.5);
}

TEST_F(DistortionTest, SetTypeRoundsClampsAndSharesTheCurveOfTypes12And41)
{
    // 0.5 × 41 = 20.5 rounds up to type 21.
    unit.SetType(0.5);
    EXPECT_EQ(unit.typeId, 21);
    EXPECT_EQ(unit.currentCurve, unit.typeMap.at(21));
    // 1.2 clamps to type 41, which selects type 12's curve; NaN and -∞ both give type 0.
    unit.SetType(1.2);
    EXPECT_EQ(unit.typeId, 41);
    EXPECT_EQ(unit.currentCurve, unit.typeMap.at(12));
    unit.SetType(kNan);
    EXPECT_EQ(unit.typeId, 0);
    unit.SetType(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(unit.typeId, 0);

    unit.SetType(12.0 / 41.0);
    unit.currentCurve->points.data[100] = 0.123;
    unit.SetType(1.0);
    EXPECT_EQ(unit.currentCurve->points.data[100], 0.123);
    // Restore reloads table 13, type 12's original table, into the shared curve.
    unit.ApplyCurveAction(Distortion::kRestore);
    EXPECT_EQ(Points(*unit.currentCurve), std::vector<double>(bank->tables[13].data, bank->tables[13].data + 512));
}

TEST(DistortionNoBankTest, TypeWithoutMapEntrySelectsTheTypeZeroCurve)
{
    // No bank and no Init: the id is still recorded, but type 21 has no map entry, so the unit
    // falls back to typeCurves[0].
    Distortion unit(nullptr);
    unit.SetType(0.5);
    EXPECT_EQ(unit.typeId, 21);
    EXPECT_EQ(unit.currentCurve, &unit.typeCurves[0]);
    EXPECT_EQ(unit.OriginalTable(3), nullptr);
    unit.ApplyCurveAction(Distortion::kRestore);
    // With no original table, Restore ends on the default identity.
    EXPECT_EQ(Points(*unit.currentCurve), Points(DistortionCurve()));
}

TEST_F(DistortionTest, SetInterpolationRoundsWithoutClampAndSparesTheStagingCurve)
{
    const struct {
        double v;
        int mode;
    } cases[] = {{0.24, 0}, {0.25, 1}, {0.74, 1}, {0.75, 2}, {kNan, 0}, {2.5, 5}};
    for (const auto& c : cases) {
        unit.SetInterpolation(c.v);
        for (const auto& [type, curve] : unit.typeMap) EXPECT_EQ(curve->interpolation, c.mode) << c.v;
    }
    // The staging curve keeps its cosine mode.
    EXPECT_EQ(unit.stagingCurve.interpolation, DistortionCurve::kCosine);
    unit.SetInterpolation(1e300);
    // Values past int's range saturate at INT_MAX.
    EXPECT_EQ(unit.currentCurve->interpolation, std::numeric_limits<int>::max());
}

TEST_F(DistortionTest, SettersMapNanToZeroAndClamp)
{
    // Drive maps NaN to 0 and clamps to at most 1; loudness mode does the same within 0 ... 2,
    // with 0.3 already selecting mode 1.
    unit.SetDrive(kNan);
    EXPECT_EQ(unit.drive, 0.0);
    unit.SetDrive(4.0);
    EXPECT_EQ(unit.drive, 1.0);
    unit.SetLoudnessMode(0.3);
    EXPECT_EQ(unit.loudnessMode, 1);
    unit.SetLoudnessMode(9.0);
    EXPECT_EQ(unit.loudnessMode, 2);
    unit.SetLoudnessMode(kNan);
    EXPECT_EQ(unit.loudnessMode, 0);
}

class CurveActionTest : public DistortionTest {
protected:
    double* P() { return unit.currentCurve->points.data; }
};

TEST_F(CurveActionTest, SmoothZeroCrossingTapersEightPointsEachSide)
{
    const std::vector<double> before = Points(*unit.currentCurve);
    unit.ApplyCurveAction(Distortion::kSmoothZeroCrossing);
    // The centre pair becomes zero, and each point within eight of it is scaled by its distance
    // over 8: points 248 and 263, seven away, keep 7/8.
    EXPECT_EQ(P()[255], 0.0);
    EXPECT_EQ(P()[256], 0.0);
    EXPECT_EQ(P()[248], 0.875 * before[248]);
    EXPECT_EQ(P()[263], 0.875 * before[263]);
    EXPECT_EQ(P()[247], before[247]);
    EXPECT_EQ(P()[264], before[264]);
}

TEST_F(CurveActionTest, QuantizeMakesSixteenRunsOfTheirFirstPoint)
{
    const std::vector<double> before = Points(*unit.currentCurve);
    unit.ApplyCurveAction(Distortion::kQuantize16);
    // 512 points make 16 runs of 32, each taking the value of its first point; point 511 ends the
    // run that starts at 480.
    EXPECT_EQ(P()[0], before[0]);
    EXPECT_EQ(P()[31], before[0]);
    EXPECT_EQ(P()[32], before[32]);
    EXPECT_EQ(P()[33], before[32]);
    EXPECT_EQ(P()[511], before[480]);
}

TEST_F(CurveActionTest, SmoothSpreadsAnImpulseSymmetrically)
{
    std::fill_n(P(), 512, 0.0);
    // A single impulse at point 300 shows the spread: the weights halve with each step away, 1/3,
    // 1/6, 1/12.
    P()[300] = 1.0;
    unit.ApplyCurveAction(Distortion::kSmooth);
    EXPECT_NEAR(P()[300], 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(P()[299], 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(P()[301], 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(P()[298], 1.0 / 12.0, 1e-12);
    EXPECT_NEAR(P()[302], 1.0 / 12.0, 1e-12);
}

TEST_F(CurveActionTest, SmoothClampsIntoTheUnitRange)
{
    std::fill_n(P(), 512, 3.0);
    // A constant 3 smooths to 3 and is then clamped to 1 everywhere.
    unit.ApplyCurveAction(Distortion::kSmooth);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(P()[i], 1.0) << i;
}

TEST_F(CurveActionTest, NormalizeScalesThePeakToOne)
{
    // On the identity curve scaled by 0.25, the lone -0.5 at point 10 is the peak, so the factor
    // is 2 and point 511 goes from 0.25 to 0.5.
    for (int i = 0; i < 512; ++i) P()[i] *= 0.25;
    P()[10] = -0.5;
    unit.ApplyCurveAction(Distortion::kNormalize);
    EXPECT_EQ(P()[10], -1.0);
    EXPECT_EQ(P()[511], 0.5);
    std::fill_n(P(), 512, 0.0);
    unit.ApplyCurveAction(Distortion::kNormalize);
    // An all-zero curve stays zero.
    EXPECT_EQ(Points(*unit.currentCurve), std::vector<double>(512, 0.0));
}

TEST_F(CurveActionTest, AddNoiseMovesEachPointAtMostByItsAmountAndClamps)
{
    unit.SetType(30.0 / 41.0);
    const std::vector<double> before = Points(*unit.currentCurve);
    Srand(1600);
    unit.ApplyCurveAction(Distortion::kAddNoise);
    int moved = 0;
    for (int i = 0; i < 512; ++i) {
        // 0.0777 is the noise amount, so no point moves further than that.
        ASSERT_LE(std::fabs(P()[i] - before[i]), 0.0777 + 1e-12) << i;
        ASSERT_LE(std::fabs(P()[i]), 1.0);
        moved += P()[i] != before[i];
    }
    // More than 400 of the 512 points move, so the noise spreads over the whole curve.
    EXPECT_GT(moved, 400);
    // The first point follows the first draw of the sequence.
    Srand(1600);
    // The first draw becomes noise within ±0.0777 and is applied with the point's sign before the
    // clamp.
    const double noise = ((Rand() % 32767) - 16383.5) / 16383.5 * 0.0777;
    const double sign = before[0] < 0.0 ? -1.0 : 1.0;
    EXPECT_EQ(P()[0], std::clamp(before[0] + sign * noise, -1.0, 1.0));
}

TEST_F(CurveActionTest, RestoreAndResetBringBackKnownShapes)
{
    unit.SetType(5.0 / 41.0);
    std::fill_n(P(), 512, 0.3);
    unit.ApplyCurveAction(Distortion::kRestore);
    EXPECT_EQ(Points(*unit.currentCurve), std::vector<double>(bank->tables[5].data, bank->tables[5].data + 512));
    unit.ApplyCurveAction(Distortion::kResetIdentity);
    EXPECT_EQ(Points(*unit.currentCurve), Points(DistortionCurve()));
}

TEST_F(CurveActionTest, NoneAndUnknownActionsChangeNothing)
{
    unit.SetType(20.0 / 41.0);
    const std::vector<double> before = Points(*unit.currentCurve);
    for (int k : {6, 8, 9, -1, 1000}) {
        unit.ApplyCurveAction(k);
        EXPECT_EQ(Points(*unit.currentCurve), before) << k;
    }
}

TEST_F(DistortionTest, CopyCurveFromTakesPointsNameAndInterpolation)
{
    Distortion other(bank);
    other.Init();
    other.SetType(9.0 / 41.0);
    // A non-default interpolation and an edited point on the source curve show that the copy takes
    // both.
    other.currentCurve->interpolation = 0;
    other.currentCurve->points.data[7] = 0.77;
    unit.CopyCurveFrom(&other);
    EXPECT_EQ(Points(*unit.currentCurve), Points(*other.currentCurve));
    EXPECT_EQ(unit.currentCurve->name, "MVSigmoid2-Drive");
    EXPECT_EQ(unit.currentCurve->interpolation, 0);
    // The copy lands in the unit's current curve, which is still the type 0 entry.
    EXPECT_EQ(unit.currentCurve, unit.typeMap.at(0));

    const std::vector<double> before = Points(*unit.currentCurve);
    // A null source and a copy from the unit itself both leave the curve unchanged.
    unit.CopyCurveFrom(nullptr);
    unit.CopyCurveFrom(&unit);
    EXPECT_EQ(Points(*unit.currentCurve), before);
}

} // namespace
} // namespace Morvane

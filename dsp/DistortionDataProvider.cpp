/*
 * Builds the bank of distortion transfer tables: each table holds kTableLength points over the
 * inputs -1 ... +1, and most are made by writing the positive half from a formula and mirroring it
 * into the negative half. Some builders also draw from the shared seeded random generator, so
 * GenerateCurves must run them in a fixed order. The bank is generated once per process. Every
 * later DistortionDataProvider copies the table descriptors, which point at the same arrays, and
 * resets the generator to where generation left it. The smoothing, normalizing and clamping
 * helpers at the end shape the finished tables; AllocateTables swaps in fresh arrays only once all
 * of them exist.
 */
#include "dsp/DistortionDataProvider.h"

#include "dsp/Random.h"
#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace Morvane {

namespace {

// The curves were tuned with these exact doubles; evaluation order below is
// kept as tuned (left to right) so every bank comes out the same.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFourPi = 12.566370614359172;
constexpr double kEightPi = 25.132741228718345;

constexpr int kLength = DistortionDataProvider::kTableLength;
constexpr int kHalf = kLength / 2;
// Passed to Srand at the start of GenerateCurves, so the random tables come out the same in every
// process.
constexpr unsigned int kNoiseSeed = 1600;

using Tables = CurveTable*;

// Positive half point k and its mirror in the negative half.
double& Pos(CurveTable& t, int k)
{
    // Pos(t, 0) is the first point at or above the centre and Neg(t, 0) the point just below it,
    // so Neg(t, k) = -Pos(t, k) makes a curve odd about the middle of the table.
    return t.data[kHalf + k];
}
double& Neg(CurveTable& t, int k)
{
    return t.data[kHalf - 1 - k];
}

// Input of point 256 + k.
double InputAt(int k)
{
    // For k = 0 this gives 512/511 - 1, about 0.00196, so the positive half never reads x = 0
    // exactly; k = kHalf - 1 gives +1.
    return (2.0 / 511) * (kHalf + k) - 1;
}

double Square(double s)
{
    return s * s;
}

// A draw of the shared generator as a value in -1 ... +1.
double Bipolar(int r)
{
    // A draw of 0 maps to -1 and a draw of kRandMax maps to +1.
    return r / static_cast<double>(kRandMax) + r / static_cast<double>(kRandMax) - 1;
}
double DrawBipolar()
{
    return Bipolar(Rand());
}

void FillRamp(CurveTable& t)
{
    // Point 0 reads -1 and point 511 reads +1; the knee builders rely on it because their lambdas
    // return the existing Pos value below the knee.
    for (int i = 0; i < kLength; ++i) t.data[i] = (2.0 / 511) * i - 1;
}

void MirrorOdd(CurveTable& t)
{
    for (int k = 0; k < kHalf; ++k) Neg(t, k) = -Pos(t, k);
}

// Writes P[k] = shape(k, x, c) with x the input and c = 1 - x, then mirrors.
template <class Shape>
void FillOdd(CurveTable& t, Shape shape)
{
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        Pos(t, k) = shape(k, x, 1 - x);
    }
    MirrorOdd(t);
}

void NormalizeTable(CurveTable& t)
{
    NormalizePeak(t.data, t.count, 1.0);
}
void ClampTable(CurveTable& t)
{
    ClampCurve(t.data, t.count);
}
void CopyTable(CurveTable& to, const CurveTable& from)
{
    std::memcpy(to.data, from.data, sizeof(double) * kLength);
}

double ClampUnipolar(double v)
{
    return std::max(0.0, std::min(1.0, v));
}

void BuildKneeTables(Tables t)
{
    FillRamp(t[0]);

    FillRamp(t[1]);
    // Below 0.6 the ramp value stays; above it the slope drops to 0.25, so x = 1 maps to 0.4 *
    // 0.25 + 0.6 = 0.7.
    FillOdd(t[1], [&](int k, double x, double) { return x >= 0.6 ? (x - 0.6) * 0.25 + 0.6 : Pos(t[1], k); });

    // A soft knee that keeps its slope above the knee, unlike BuildSoftKnee.
    FillRamp(t[2]);
    FillOdd(t[2], [&](int k, double x, double) {
        if (x < 0.6) return Pos(t[2], k);
        // The quadratic meets the upper line with the same value and slope: at x = 0.8, d = 0.2
        // gives 0.8 - 0.75 * 0.04 / 0.4 = 0.725, and the line gives 0.1 * 0.25 + 0.7 = 0.725.
        if (x < 0.7999999999999999) {
            const double d = (x - 0.7) + 0.1;
            return d * (-0.75) * d / 0.4 + x;
        }
        return (x - 0.7) * 0.25 + 0.7;
    });

    FillRamp(t[3]);
    // A hard clip at 0.5 on both halves.
    FillOdd(t[3], [&](int k, double x, double) { return x >= 0.5 ? 0.5 : Pos(t[3], k); });

    DistortionDataProvider::BuildSoftKnee(t[4], 0.5, 0.2, 4);
}

void BuildSaturationTables(Tables t)
{
    FillOdd(t[5], [](int, double x, double) { return std::sin(x * kHalfPi); });
    FillOdd(t[6],
            [](int, double x, double) { return std::atan(std::max(-1.0, std::min(1.0, x * 1.777))) / std::atan(1.0); });
    // At x = 1 the numerator and denominator are equal, so the curve ends at exactly 1.
    FillOdd(t[7], [](int, double x, double) { return x * 70.68609865470853 / (std::fabs(x) * 69.68609865470853 + 1); });
    // The first two points on each side of the centre read 0 and every other point reads ±1.
    FillOdd(t[8], [](int k, double, double) { return k < 2 ? 0.0 : 1.0; });
}

double LogShape(int k, double x)
{
    const double l = std::fabs(std::log(0.00390625));
    // InputAt(0), about 0.00196, lies below the constant inside the log, so its log term would be
    // negative; point 0 is pinned to 0 instead. The value is 0 where x equals that constant and 1
    // at x = 1.
    return k == 0 ? 0.0 : (std::log(x) + l) / l;
}

// Tables 10 ... 12 flatten two stretches of the logarithmic table.
void BuildStepTable(CurveTable& t, const CurveTable& source, double low, double high)
{
    CopyTable(t, source);
    // Pos(t, k) here reads the copied source value, which stays outside the two flattened
    // stretches.
    FillOdd(t, [&](int k, double x, double) {
        if (x >= 0.1 && x < 0.25) return low;
        if (x >= 0.5 && x < 0.7) return high;
        return Pos(t, k);
    });
    t.Smooth();
}

void BuildLogTables(Tables t)
{
    FillOdd(t[9], [](int k, double x, double) { return LogShape(k, x); });

    CopyTable(t[10], t[9]);
    // Like BuildStepTable, but only the upper stretch is flattened.
    FillOdd(t[10], [&](int k, double x, double) { return x >= 0.5 && x < 0.7 ? 0.5 : Pos(t[10], k); });
    t[10].Smooth();
    BuildStepTable(t[11], t[9], 0.1, 0.5);
    BuildStepTable(t[12], t[9], -0.125, 0.4);
}

void BuildFuzzTables(Tables t)
{
    // A sawtooth with a period of 179 points, scaled by c = 1 - x, so it fades out and the curve
    // ends at x.
    FillOdd(t[13], [](int k, double x, double c) { return ((k % 179) / 179.0 - 0.288) * c + x; });
    t[13].Smooth();

    FillOdd(t[14], [](int k, double x, double) {
        double j =
            x - std::sin(x * 2.5 * kPi) * 0.4777 + std::sin(x * 25 * kPi) * 0.144 - std::cos(x * 77.7 * kPi) * 0.1777;
        // A sin² bump over the first 25 positive points, applied before the 0 ... 1 limit.
        if (k < 25) j += Square(std::sin(k / 25.0 * kPi));
        return ClampUnipolar(j);
    });
    t[14].Smooth();

    // t[15] is odd, while t[16] shares its positive half and bends its negative half by an extra
    // cosine term, which makes it asymmetric.
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        const double shape = std::sin(x * 4 * kPi) * 0.35777 + x;
        Pos(t[15], k) = shape;
        Neg(t[15], k) = -shape;
        Pos(t[16], k) = shape;
        Neg(t[16], k) = -(shape - std::cos(x * 3 * kPi) * 0.1777);
    }
    t[15].Smooth();
    t[16].Smooth();
}

void BuildTubeTables(Tables t)
{
    FillOdd(t[17], [](int k, double x, double) {
        // Below point 128 the slope is 1.94; from point 128 a gentler line starts at 0.97 and
        // falls as k grows.
        return k < 128 ? (x + x) * 0.97 : (1 - (k - 128) * 0.0078125) * 0.2425 + 0.7275;
    });
    FillOdd(t[18], [](int, double x, double c) { return std::sin(x * kPi) * c + x; });
}

void BuildSigmoidTables(Tables t)
{
    FillOdd(t[19], [](int, double x, double c) {
        const double f =
            std::sin(x * 7.77 * kPi) * 0.1 * c + (std::sin((x + x) * kPi) * 0.4 + x) + std::cos(x * 21 * kPi) * 0.2 * c;
        return ClampUnipolar(f);
    });
    FillOdd(t[20], [](int, double x, double c) {
        return std::cos(x * 7 * kPi) * 0.3 * c + (std::sin((x + x) * kPi - 1.0084512418023237) * 0.3777 + x) -
               std::sin(x * 17 * kPi) * 0.15 * c;
    });
    // t[21] takes t[20]'s negative half and t[19]'s positive half before either is smoothed or
    // normalized; the loops below then treat all four tables alike.
    std::memcpy(t[21].data, t[20].data, sizeof(double) * kHalf);
    std::memcpy(t[21].data + kHalf, t[19].data + kHalf, sizeof(double) * kHalf);
    FillOdd(t[22], [](int, double x, double c) {
        const double u = std::sin(std::pow(x, 2) * x * 6 * kTwoPi);
        return c * 0.75 * u + x * 0.5 + u * 0.25;
    });
    for (int i = 19; i <= 22; ++i) t[i].Smooth();
    for (int i = 19; i <= 22; ++i) NormalizeTable(t[i]);
}

// Tables 23 ... 26: running filters of the noise, 704 draws.
void BuildGlitchTables(Tables t)
{
    double a = 0;
    double b = 0;
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        const double c = 1 - x;
        // Per point: a draw every fourth point, b every second, and r3 and r4 every point, in that
        // order. That makes 64 + 128 + 256 + 256 = 704 draws, and any change to the order shifts
        // every later random table.
        if (k % 4 == 0) a = DrawBipolar();
        if (k % 2 == 0) b = DrawBipolar();
        const int r3 = Rand();
        const int r4 = Rand();
        // Between draws, a and b hold the previous point's pa and pb, so these values feed back:
        // for example pa at k = 1 is pa(0) * 0.5 + x.
        double pa = a * 0.5 + x;
        double pb = b * 0.6 + x;
        double pc = Bipolar(r3) * 0.7 + x;
        double pd = Bipolar(r4) * 0.23456789;
        if (k < 25) pa = pa + std::sin(k / 25.0 * kPi * 3) * 0.5;
        if (k < 32) {
            const double s = std::sin(k / 32.0 * kPi + k / 32.0 * kPi);
            pb = pb + s * 0.5 * s;
        }
        pb = pb * c;
        pc = pc + std::sin(x * kPi * 10) * 0.5 * c;
        pd = pd - std::sin(x * kPi * kFourPi) * 0.4 * c;
        pd = pd + pb;
        Pos(t[23], k) = pa;
        // Each table's negative half mirrors a different sequence than its positive half, so
        // tables 23 ... 25 are not odd.
        Neg(t[23], k) = -pb;
        Pos(t[24], k) = pb;
        Neg(t[24], k) = -pc;
        Pos(t[25], k) = pc;
        Neg(t[25], k) = -pa;
        Pos(t[26], k) = pd;
        Neg(t[26], k) = -pd;
        a = pa;
        b = pb;
    }
    for (int i = 23; i <= 26; ++i) ClampTable(t[i]);
    for (int i = 23; i <= 26; ++i) t[i].Smooth();
}

// Tables 27 and 28: 384 draws.
void BuildBigDriveTables(Tables t)
{
    double a = 0;
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        const double c = 1 - x;
        // e is drawn every point and a on odd points only, giving 256 + 128 draws.
        double e = DrawBipolar();
        if (k % 2 == 1) a = DrawBipolar() * x;
        e = e * 0.44;
        a = a * 0.777;
        const double s2 = std::sin((x + x) * kPi);
        const double s4 = std::sin(x * 4 * kPi);
        // The sin² term and the noise e apply only where s2 is positive; elsewhere l is 0.
        const double l = s2 > 0 ? (s2 * 1.25 * s2 * c + e) + 0 : 0.0;
        const double m = s4 > 0 ? s4 * c + x * 0.75 : x * 0.75;
        Pos(t[28], k) = std::cos(x * 10 * kPi) * 0.25 + (m + l) - std::sin(x * 12 * kPi) * (c * 0.4) + a;
        Pos(t[27], k) = std::sin(x * 8 * kPi) * 0.25 + e + (s4 + x);
    }
    MirrorOdd(t[27]);
    MirrorOdd(t[28]);
    ClampTable(t[27]);
    ClampTable(t[28]);
    t[27].Smooth();
    t[28].Smooth();
}

void BuildCrunchyTables(Tables t)
{
    FillOdd(t[29], [](int k, double x, double c) { return ((k % 51) - 25) / 50.0 * c + x; });
    NormalizeTable(t[29]);

    double m = 0.5;
    double s = 1;
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        const double c = 1 - x;
        // m changes sign after it is used at k = 0, 32, 64, ..., so only k = 0 uses +0.5 before
        // the first run of -0.5. s does the same every 25 points.
        Pos(t[30], k) = (x + 0.2) + c * m;
        Neg(t[30], k) = -(x + c * m);
        const double o = c * s * c;
        Pos(t[31], k) = std::sin(x * kHalfPi) + o;
        Neg(t[31], k) = -(o + x);
        if (k % 32 == 0) m = -m;
        if (k % 25 == 0) s = -s;
    }
    NormalizeTable(t[30]);
    NormalizeTable(t[31]);

    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        const double c = 1 - x;
        Pos(t[32], k) = std::sin(x * kFourPi) * 1.25 * c + x;
        Neg(t[32], k) = -(std::sin(x * kEightPi) * 1.5 * c * c + x);
    }
    ClampTable(t[32]);
}

// Table 33 is not read by anything, but its 512 draws come before any later
// use of the generator and must be made.
void BuildNoiseTable(Tables t)
{
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        const double c = 1 - x;
        // Both draws come before the k = 0 branch, so the point that is written as 0 still uses
        // its two draws and the count stays at 512.
        const double u1 = DrawBipolar();
        const double u2 = DrawBipolar();
        if (k == 0) {
            Pos(t[33], k) = 0;
            Neg(t[33], k) = 0;
            continue;
        }
        Pos(t[33], k) = std::sin(x * 3 * kPi) * 1.5 * c + x + std::sin(x * 6 * kPi) * c + (u1 * 0.5 + x) * (c * c * c);
        Neg(t[33], k) =
            -(std::cos(x * 5 * kPi) * 1.25 * c + x + std::sin(x * 10 * kPi) * c + (u2 * 0.5 + x) * (c * c * c));
    }
    ClampTable(t[33]);
}

void BuildSineTables(Tables t)
{
    FillOdd(t[34], [](int, double x, double) {
        // Below 0.8 a cubed sine dip is subtracted; above it the offset grows linearly from 0, so
        // x = 1 maps to 1 - 0.2 * 0.8 = 0.84.
        const double s = x >= 0.8 ? x - 0.8 : std::pow(std::sin(x / 0.8 * kPi) * 1.2, 3);
        return x - s * 0.8;
    });

    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        const double g = LogShape(k, x);
        const double d = std::sin((g + x) * 0.5 * kPi);
        Pos(t[35], k) = std::sin(x * kPi) * 0.5;
        Pos(t[36], k) = d * d * 0.5;
        Pos(t[37], k) = std::sin(g * kPi) * 0.5;
    }
    for (int i = 35; i <= 37; ++i) {
        MirrorOdd(t[i]);
        ClampTable(t[i]);
    }

    // Falls linearly as k grows and does not depend on x.
    FillOdd(t[38], [](int k, double, double) { return 1 - k * 0.00392156862745098; });

    FillOdd(t[39], [](int k, double x, double) {
        // For k above 192, r is held at 1 and the sine term is zeroed, so only 0.8 * sin² of x
        // remains.
        double r = k / 192.0;
        double s = std::sin(r * kTwoPi);
        if (r > 1) {
            s = 0;
            r = 1;
        }
        return (1 - r) * (1 - r) * (1 - r) * s + Square(std::sin(x * kHalfPi)) * 0.8;
    });
    FillOdd(t[40], [](int k, double x, double) {
        // The gain ramps in over about the first 26 points, where k / 25.6 reaches 1.
        return std::sin(std::min(1.0, k / 25.6) * kHalfPi) * ((1 - Square(std::sin(x * kPi)) + 0.2) * 0.8);
    });
}

void BuildMorvaneDriveTables(Tables t)
{
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        const double c = 1 - x;
        Pos(t[41], k) = (std::cos(x * 8 * kPi) * 0.5 + std::sin((x + x) * 8 * kPi) * 0.5) * c + x;
        Pos(t[42], k) =
            (std::cos(x * 6 * kPi) * 0.5 + std::sin((x + x) * 6 * kPi) * 0.5 + std::cos((x * 4) * 6 * kPi) * 0.5) * c +
            x;
        Pos(t[43], k) =
            (std::sin((x * 3) * 5 * kPi) * 0.5 + std::cos((x * 5) * kPi) * 0.5 + std::sin((x * 5) * 5 * kPi) * 0.5) *
                c * c +
            x;
        Pos(t[44], k) = (std::sin((x * 3) * 4 * kPi) * 0.5 + std::cos((x * 4) * kPi) * 0.5 +
                         std::cos((x * 4) * 4 * kPi) * 0.5 + std::cos((x * 5) * 4 * kPi) * 0.5) *
                            c * c +
                        x;
    }
    // Each table is mirrored before normalizing, so the peak is taken over both halves.
    for (int i = 41; i <= 44; ++i) {
        MirrorOdd(t[i]);
        NormalizeTable(t[i]);
    }
}

// Tables 45 ... 48 come from eight work arrays on the grid k/256, then cut
// and patched by hand-picked point ranges.
struct HardcoreWork {
    // Arrays 2i and 2i + 1 become the positive half and the negated negative half of table 45 + i.
    double w[8][kHalf];

    void Fill(int array, int from, int to, double value)
    {
        for (int n = from; n <= to; ++n) w[array][n] = value;
    }
};

void FillHardcoreWork(HardcoreWork& h)
{
    double sigma = -1;
    for (int k = 0; k < kHalf; ++k) {
        const double v = k * 0.00390625;
        const double e = 1 - v;
        const double s = std::sin(v * kPi);
        h.w[0][k] = std::fabs(std::sin(v * 4 * kPi)) * 0.1 + (s * 0.2 + v);
        h.w[1][k] = std::fabs(std::sin(v * 6 * kPi)) * 0.15 + (s * 0.25 + v);
        h.w[2][k] = std::fabs(std::sin(v * 10 * kPi)) * 0.15 + (s * 0.25 + v);
        h.w[3][k] = std::fabs(std::sin(v * 8 * kPi)) * 0.25 + (s * 0.2 + v);
        if (k % 42 == 0) sigma = -sigma;
        const double t = (k % 42) / 42.0 * sigma * 1.5 * e;
        h.w[4][k] = (v - s * 0.2) + t;
        h.w[5][k] = (v - s * 0.1) + t;
        const double w = std::sin(v * kTwoPi);
        const double q = (k % 64) * 0.015625 * 1.75 * e;
        h.w[6][k] = (w * 0.1 + v) + q;
        h.w[7][k] = (w * 0.2 + v) + q;
    }
}

void EditHardcoreWork(HardcoreWork& h)
{
    double* w0 = h.w[0];
    double* w2 = h.w[2];
    // Reads point 74 anew every step, so the ramp after it builds on the value
    // written there.
    double beta = 0;
    // Points 55 ... 154 of w0 all take w0[74], so that stretch goes flat. Points 100 ... 116 are
    // later reset to 1 by Fill.
    for (int j = 0; j < 100; ++j) {
        const int n = 55 + j;
        w2[n] = w2[74] - beta;
        w0[n] = w0[74];
        beta -= 0.01;
    }
    double gamma = 0;
    // This overwrites w2[25 ... 74] with a ramp from 0 to 0.49, after the first loop has already
    // read w2[74]; swapping the loops would change points 55 ... 154.
    for (int j = 0; j < 50; ++j) {
        w2[25 + j] = gamma;
        gamma += 0.01;
        w0[5 + j] = 0;
    }
    h.Fill(0, 100, 116, 1);
    h.Fill(0, 200, 216, 1);
    h.Fill(1, 200, 216, 0);
    h.Fill(3, 150, 199, 0);
    h.Fill(1, 150, 199, 1);
    h.Fill(1, 7, 43, 0);
    // This runs after w0[5 ... 54] was zeroed, so points 7 ... 43 end at 1 while 5, 6 and 44 ...
    // 54 stay 0.
    h.Fill(0, 7, 43, 1);
    for (int n = 17; n <= 53; ++n) {
        // Scales the gamma ramp for points 25 ... 53 and the computed values for points 17 ... 24.
        w2[n] = w2[n] * 0.1;
        h.w[3][n] = 1;
    }
}

void BuildHardcoreTables(Tables t)
{
    HardcoreWork h;
    FillHardcoreWork(h);
    EditHardcoreWork(h);
    for (int i = 0; i < 4; ++i) {
        CurveTable& table = t[45 + i];
        for (int k = 0; k < kHalf; ++k) {
            Pos(table, k) = h.w[2 * i][k];
            Neg(table, k) = -h.w[2 * i + 1][k];
        }
    }
    ClampTable(t[45]);
    ClampTable(t[46]);
    NormalizeTable(t[47]);
    NormalizeTable(t[48]);
    t[48].Smooth();
}

// Table 49. Tables 50 ... 52 are never read and stay empty.
void BuildIndustrialTable(Tables t)
{
    CurveTable& table = t[49];
    double tp = 0;
    double sn = 0;
    double delta = 0.0108025;
    double epsilon = 0.00025;
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        // The step reverses once the running offset leaves ±0.2, while the decrements keep
        // changing the step, so tp and sn wander in uneven swings rather than a regular triangle.
        if (tp > 0.2 || tp < -0.2) delta = -delta;
        if (sn > 0.2 || sn < -0.2) epsilon = -epsilon;
        tp = tp + delta;
        delta = delta - 0.00525;
        sn = sn - epsilon;
        epsilon = epsilon - 0.0005;
        Pos(table, k) = x + tp;
        Neg(table, k) = -(x + sn);
    }
    for (int k = 75; k <= 174; ++k) Pos(table, k) = Pos(table, k) * 0.25;
    for (int k = 25; k <= 74; ++k) Neg(table, k) = Neg(table, k) * 0.1;
    // Points 100 ... 116 lie inside 75 ... 174, so they are scaled twice, by 0.0625 overall.
    for (int k = 100; k <= 116; ++k) Pos(table, k) = Pos(table, k) * 0.25;
    for (int k = 200; k <= 216; ++k) Neg(table, k) = Neg(table, k) * 0.25;
    ClampTable(table);
}

// Of the stored tables 53 ... 78 only the two that types use are carried.
void BuildStoredTables(Tables t)
{
    std::memcpy(t[61].data, DistortionDataProvider::kStoredTable61, sizeof(double) * kLength);
    std::memcpy(t[78].data, DistortionDataProvider::kStoredTable78, sizeof(double) * kLength);
}

void BuildSaturatorTables(Tables t)
{
    FillOdd(t[79], [](int k, double, double) {
        double r = k * 0.003913894324853229;
        // From point 128 the slope is cut to 0.4, pivoting about the constant so that the two
        // pieces meet there.
        if (k >= 128) r = (r - 0.5009784735812133) * 0.4 + 0.5009784735812133;
        return r;
    });
    // The sine is scaled up by 1.16 and capped at 1, so the top of the curve is flat.
    FillOdd(t[80], [](int, double x, double) { return std::min(1.0, std::sin(x * kHalfPi) * 1.16); });
    DistortionDataProvider::BuildSoftKnee(t[81], 0.98, 0.01, 10);
    FillOdd(t[82], [](int, double x, double) {
        return (std::sin((x + x) * kPi) * (1 - x) + x) - std::cos(x * 3 * kPi) * x - std::cos(x * 6 * kPi) * (x * x);
    });
    NormalizeTable(t[82]);
}

} // namespace

void CurveTable::Free()
{
    delete[] data;
    data = nullptr;
}

void CurveTable::Smooth()
{
    const int n = count;
    if (n == 0 || data == nullptr) return;
    auto step = [this](int i, double q) {
        // Each point becomes the mean of itself and the previous result, clamped to ±1. A lone 1
        // among zeros becomes 0.5 in the forward pass and leaves a tail of 0.25, 0.125 and so on;
        // the backward pass spreads it the other way.
        data[i] = std::max(-1.0, std::min(1.0, (q + data[i]) * 0.5));
        return data[i];
    };
    // The outer neighbours are taken as -1 before the start and +1 after the
    // end, which pulls the ends of the curve towards those values.
    double q = (data[0] - 1) * 0.25;
    for (int i = 0; i < n; ++i) q = step(i, q);
    q = (data[n - 1] + 1) * 0.25;
    for (int i = n - 1; i >= 0; --i) q = step(i, q);
}

void NormalizePeak(double* values, int count, double peak)
{
    double m = 0;
    for (int i = 0; i < count; ++i) m = std::max(m, std::fabs(values[i]));
    // An all-zero table is left as it is instead of dividing by zero.
    if (m == 0) return;
    // Dividing before multiplying keeps the tuned rounding; for example a table that peaks at 0.5
    // is doubled when peak is 1.
    for (int i = 0; i < count; ++i) values[i] = values[i] / m * peak;
}

void ClampCurve(double* values, int count)
{
    // Clamp maps NaN to 0; a plain min/max pair would turn it into +1.
    for (int i = 0; i < count; ++i) values[i] = Morvane::Clamp(values[i], -1.0, 1.0);
}

// Until every array exists the bank keeps the ones it had, so a failed
// allocation leaves it as it was.
void DistortionDataProvider::AllocateTables()
{
    // new double[]() zeroes every array, which is why tables 50 ... 52 read as zeros.
    double* fresh[kTableCount] = {};
    try {
        for (double*& data : fresh) data = new double[kTableLength]();
    } catch (const std::bad_alloc&) {
        // Entries never allocated are still null, and delete[] on null does nothing, so this frees
        // exactly the arrays made so far.
        for (double* data : fresh) delete[] data;
        throw;
    }
    // The old arrays are released only after every new one exists.
    FreeOwnTables();
    for (int i = 0; i < kTableCount; ++i) {
        tables[i].data = fresh[i];
        tables[i].count = kTableLength;
    }
    ownsTables = true;
}

void DistortionDataProvider::FreeOwnTables()
{
    // Shared arrays copied from the generated bank are never freed here; only arrays made by
    // AllocateTables are.
    if (ownsTables) {
        for (int i = kTableCount - 1; i >= 0; --i) tables[i].Free();
    }
    ownsTables = false;
}

DistortionDataProvider::DistortionDataProvider(GenerateTag)
{
    GenerateCurves();
}

namespace {

// The bank generated once per process, which every later bank reads, and where
// generating leaves the generator, so a bank that shares the arrays leaves it
// in the same place. It goes when the module is unloaded, after every instance.
struct GeneratedBank {
    std::unique_ptr<const DistortionDataProvider> tables;
    unsigned int randStateAfter;
};

} // namespace

DistortionDataProvider::DistortionDataProvider()
{
    // A function-local static is initialized once, even with concurrent first calls, so generation
    // runs once per process.
    static const GeneratedBank generated = [] {
        std::unique_ptr<const DistortionDataProvider> bank(new DistortionDataProvider(GenerateTag{}));
        return GeneratedBank{std::move(bank), RandState()};
    }();
    // Copies each table's pointer and count, so this bank reads the shared arrays without owning
    // them.
    for (int i = 0; i < kTableCount; ++i) tables[i] = generated.tables->tables[i];
    // Leaves the generator where generation left it, so later draws such as adding noise to a
    // curve match those of a bank that did the generating.
    Srand(generated.randStateAfter);
}

DistortionDataProvider::~DistortionDataProvider()
{
    FreeOwnTables();
}

void DistortionDataProvider::GenerateCurves()
{
    // Seeded here so every bank is identical; the sequence continues on this
    // thread afterwards (the add-noise curve action draws from it). A bank that
    // reads the shared arrays gets its own before writing.
    if (!ownsTables) AllocateTables();
    Srand(kNoiseSeed);
    CurveTable* t = tables;
    // Besides the random draws, the order also matters because t[10] ... t[12] copy t[9] and t[21]
    // copies t[19] and t[20].
    BuildKneeTables(t);
    BuildSaturationTables(t);
    BuildLogTables(t);
    BuildFuzzTables(t);
    BuildTubeTables(t);
    BuildSigmoidTables(t);
    BuildGlitchTables(t);
    BuildBigDriveTables(t);
    BuildCrunchyTables(t);
    BuildNoiseTable(t);
    BuildSineTables(t);
    BuildMorvaneDriveTables(t);
    BuildHardcoreTables(t);
    BuildIndustrialTable(t);
    BuildStoredTables(t);
    BuildSaturatorTables(t);
}

void DistortionDataProvider::BuildSoftKnee(CurveTable& table, double threshold, double kneeWidth, double ratio)
{
    FillRamp(table);
    const double h = kneeWidth * 0.5;
    // held starts at 0, so if no point falls inside the knee, every point above it reads 0.
    double held = 0;
    for (int k = 0; k < kHalf; ++k) {
        const double x = InputAt(k);
        if (x < threshold - h) {
            Pos(table, k) = x;
        } else if (x < threshold + h) {
            const double d = (x - threshold) + h;
            // Example for t[4] (threshold 0.5, width 0.2, ratio 4): at the top of the knee d =
            // 0.2, giving 0.6 - 0.75 * 0.04 / 0.4 = 0.525, about the level the curve then holds.
            Pos(table, k) = (1 / ratio - 1) * d * d / (kneeWidth + kneeWidth) + x;
            held = Pos(table, k);
        } else {
            // Above the knee the curve holds its last knee value flat.
            Pos(table, k) = held;
        }
    }
    MirrorOdd(table);
}

} // namespace Morvane

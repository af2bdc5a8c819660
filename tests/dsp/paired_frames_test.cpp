/*
 * Checks that each paired block path, which runs the left and right samples of a frame together as
 * the two lanes of a Pair, gives the same bits as the scalar per-sample function. It covers the
 * fast sine, clamping, the distortion curve, the quantizer, the quantizer followed by the gate,
 * the dynamic shaper and the output limiter. Every check compares bit patterns over one shared
 * input set that includes signed zeros, NaN, infinities and tiny values.
 */
#include "dsp/DistortionChain.h"
#include "dsp/DistortionCurve.h"
#include "dsp/DynShaper.h"
#include "dsp/FastSine.h"
#include "dsp/OutputLimiter.h"
#include "dsp/Pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The block paths handle the two channels of a frame as one pair of lanes;
// they must give bit for bit what the per-sample transfers give.

namespace {

using namespace Morvane;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// memcmp compares bit patterns, so a NaN matches an identically encoded NaN and -0.0 differs from
// 0.0, neither of which == would give.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Inputs across -1 ... 1 and beyond, with the awkward ones.
std::vector<double> Samples()
{
    std::vector<double> x = {0.0, -0.0, 1.0, -1.0, 1.5, -3.0, kNan, kInf, -kInf, 1e-300, -1e-300};
    // 2401 more values from -1.2 to 1.2 in steps of 0.001, each nudged by up to 1e-4 so they do
    // not all sit on a grid.
    for (int i = -1200; i <= 1200; ++i) x.push_back(i / 1000.0 + 1e-4 * std::sin(i));
    return x;
}

TEST(FastSine, PairGivesTheScalarResults)
{
    for (double t : Samples()) {
        // Opposite lanes, so each call checks t and -t at once.
        const Pair s = SinPi(Pair{t, -t});
        EXPECT_TRUE(SameBits(s[0], SinPi(t)) && SameBits(s[1], SinPi(-t))) << t;
    }
}

TEST(PairedFrames, ClampIsTheLibraryClampOfEachLane)
{
    const std::vector<double> x = Samples();
    // Neighbouring samples as the two lanes, so every pair of adjacent inputs is checked.
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        const Pair y = ClampPair(Pair{x[i], x[i + 1]}, -1.0, 1.0);
        ASSERT_TRUE(SameBits(y[0], std::clamp(x[i], -1.0, 1.0)) && SameBits(y[1], std::clamp(x[i + 1], -1.0, 1.0)))
            << x[i] << ' ' << x[i + 1];
    }
}

TEST(PairedFrames, CurveShapeIsTheLookupOfEverySample)
{
    const std::vector<double> x = Samples();
    for (int mode : {DistortionCurve::kNone, DistortionCurve::kLinear, DistortionCurve::kCosine}) {
        DistortionCurve curve;
        // Arbitrary curve points within -0.9 to 0.9, so each interpolation mode has uneven
        // segments to work on.
        for (int i = 0; i < curve.length; ++i) curve.points.data[i] = std::sin(0.01 * i * i) * 0.9;
        curve.interpolation = mode;
        // The right channel is the input reversed, so the two lanes of a frame carry different
        // values.
        std::vector<double> left(x), right(x.rbegin(), x.rend());
        StereoBuffer block = StereoBuffer::View(left.data(), right.data(), static_cast<int>(x.size()));
        curve.Shape(block, block.size);
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_TRUE(SameBits(left[i], curve.Lookup(x[i], curve.points.data))) << mode << ' ' << x[i];
            ASSERT_TRUE(SameBits(right[i], curve.Lookup(x[x.size() - 1 - i], curve.points.data)))
                << mode << ' ' << x[x.size() - 1 - i];
        }
    }
}

TEST(PairedFrames, QuantizerTruncatesEachLaneAsTheLibrary)
{
    const std::vector<double> x = Samples();
    for (double amount : {0.05, 0.3, 0.77, 0.99}) {
        DistortionChain chain(nullptr);
        chain.SetQuantization(amount);
        std::vector<double> left(x), right(x.rbegin(), x.rend());
        left.push_back(3e300); // far beyond 2^52 once scaled
        right.push_back(-2.5e-310);
        StereoBuffer block = StereoBuffer::View(left.data(), right.data(), static_cast<int>(left.size()));
        chain.Quantize(block, block.size);
        const double levels = chain.quantizerLevels;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const double l = i < x.size() ? x[i] : 3e300;
            const double r = i < x.size() ? x[x.size() - 1 - i] : -2.5e-310;
            ASSERT_TRUE(SameBits(left[i], std::trunc(l * levels) / levels)) << amount << ' ' << l;
            ASSERT_TRUE(SameBits(right[i], std::trunc(r * levels) / levels)) << amount << ' ' << r;
        }
    }
}

// The gate of one sample with a settled knee of width k ending at e.
double GateSample(double x, double t, double k, double e)
{
    // Worked example with t = 0.2, k = 0.3, e = 0.5: x = -0.35 gives m = 0.35, q = 0.5, y = 0.5 *
    // 0.5 + 0.35 = 0.6 and the result -0.6; x = 0.1 gives 0.0 and x = 0.7 is returned unchanged.
    const double m = std::fabs(x);
    if (m < t) return 0.0;
    if (m >= e) return x;
    const double q = (m - t) / k;
    const double y = (q < 1.0 ? q : 1.0) * e + m;
    return x < 0.0 ? -y : y;
}

// Quantized first, then gated, every sample on its own; the knee region in
// one channel only, in both, and in neither.
TEST(PairedFrames, QuantizedGateIsTheKneeOfEachLane)
{
    const std::vector<double> x = Samples();
    for (double quantization : {1.0, 0.7})
        for (double gate : {0.1, 0.5, 0.9}) {
            DistortionChain chain(nullptr);
            chain.SetBlockSize(static_cast<int>(x.size()));
            chain.SetQuantization(quantization);
            chain.SetGateLevel(gate);
            std::vector<double> settleLeft(x.size(), 0.0), settleRight(x.size(), 0.0);
            StereoBuffer settle = StereoBuffer::View(settleLeft.data(), settleRight.data(), static_cast<int>(x.size()));
            // Eight blocks of silence let the smoothed gate level reach its target, which the next
            // line asserts, so threshold, knee width and knee end are constants for the block
            // under check.
            for (int k = 0; k < 8; ++k) chain.Process(settle, settle.size);
            ASSERT_TRUE(chain.gateLevel.Settled(chain.gateThreshold));
            const double t = chain.gateThreshold, k = chain.kneeWidth, e = chain.kneeEnd;
            // Samples across the knee as well.
            std::vector<double> left(x), right(x.rbegin(), x.rend());
            // 401 samples from the threshold upward in steps of (e - t) / 300, so the last hundred
            // lie past the knee end.
            for (int i = 0; i <= 400; ++i) {
                left.push_back(t + (e - t) * (i / 300.0));
                // Odd entries mirror the left sample with the sign flipped, even ones are 0.5, so
                // some frames have the knee in both channels and others in one or neither.
                right.push_back(i % 2 ? -left.back() : 0.5);
            }
            // Copies of the inputs, since Process overwrites left and right in place.
            std::vector<double> inLeft(left), inRight(right);
            StereoBuffer block = StereoBuffer::View(left.data(), right.data(), static_cast<int>(left.size()));
            chain.SetBlockSize(block.size);
            chain.Process(block, block.size);
            const double levels = chain.quantizerLevels;
            const auto want = [&](double v) {
                // At quantization 1.0 the expected value skips truncation, so the chain must pass
                // samples to the gate unquantized at that setting.
                if (quantization != 1.0) v = std::trunc(v * levels) / levels;
                return GateSample(v, t, k, e);
            };
            for (std::size_t i = 0; i < left.size(); ++i)
                ASSERT_TRUE(SameBits(left[i], want(inLeft[i])) && SameBits(right[i], want(inRight[i])))
                    << quantization << ' ' << gate << ' ' << inLeft[i] << ' ' << inRight[i];
        }
}

TEST(PairedFrames, ShaperPairIsTheTransferOfEachLane)
{
    const std::vector<double> x = Samples();
    // 4 waveforms by 4 modes by 3 polarities by 2 inversions by 4 values of b, 384 shaper settings
    // in all.
    for (int waveform = 0; waveform <= 3; ++waveform)
        for (int mode = 0; mode <= 3; ++mode)
            for (int polarity = 0; polarity <= 2; ++polarity)
                for (bool invert : {false, true})
                    for (double b : {0.0, 0.05, 0.4, 1.0}) {
                        DynShaper s;
                        s.waveform = waveform;
                        s.mode = mode;
                        s.polarity = polarity;
                        s.invert = invert;
                        for (std::size_t i = 0; i + 1 < x.size(); ++i) {
                            const Pair y = s.ShapePair(Pair{x[i], x[i + 1]}, b);
                            ASSERT_TRUE(SameBits(y[0], s.Shape(x[i], b)) && SameBits(y[1], s.Shape(x[i + 1], b)))
                                << waveform << mode << polarity << invert << ' ' << b << ' ' << x[i];
                        }
                    }
}

TEST(PairedFrames, LimiterBlockIsFrameByFrame)
{
    const std::vector<double> x = Samples();
    OutputLimiter block, frames;
    for (OutputLimiter* l : {&block, &frames}) {
        l->smoothedLevel = 0.0;
        l->SetLevel(0.4);
    }
    std::vector<double> left(x), right(x.rbegin(), x.rend());
    block.Process(left.data(), right.data(), static_cast<int>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i) {
        double l = x[i], r = x[x.size() - 1 - i];
        // ProcessFrame rewrites l and r in place; the pair after it must match the block output of
        // the same frame.
        frames.ProcessFrame(l, r);
        ASSERT_TRUE(SameBits(left[i], l) && SameBits(right[i], r)) << i;
    }
    // The block path must also leave the same state behind, so later blocks would continue
    // identically.
    EXPECT_EQ(block.smoothedLevel, frames.smoothedLevel);
    EXPECT_EQ(block.kneeEnd, frames.kneeEnd);
}

} // namespace

/*
 * Exercises SmoothedFilterDesign, which moves its current parameters toward each new target in a
 * straight line over a transition length counted in processed samples. The plain FilterDesign
 * applies settings at once. The tests pin down several rules. The first setting is immediate, and
 * a glide advances by samples processed, whatever the block sizes, and lands exactly on the
 * target. SetTransitionLength behaves differently mid-glide, when settled and before any setting.
 * A gliding order is truncated, and gliding output equals a per-sample redesign. Reset clears
 * memory, and both state forms produce the response they report.
 */
#include "platform/dspfilters/Dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

using namespace Dsp;
using LowPass = SmoothedFilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormII>;

// The helper starts from the target parameters, not the current ones, so successive calls build on
// the last setting. The id must exist, since findParamId gives -1 otherwise.
Params With(const Filter& f, ParamId id, double value)
{
    Params p = f.getParams();
    p[f.findParamId(id)] = value;
    return p;
}

// Feeds a constant 0.25 to both channels, only to advance any glide by the given number of
// samples.
void Feed(Filter& f, int frames)
{
    std::vector<double> l(static_cast<std::size_t>(frames), 0.25), r(l);
    double* ch[2] = {l.data(), r.data()};
    f.process(frames, ch);
}

TEST(SmoothedDesign, FirstSettingTakesEffectAtOnce)
{
    LowPass f(512);
    f.setParams(With(f, kParamFrequency, 500.0));
    // Index 2 is the frequency in this layout of sample rate, order, frequency and ripple.
    EXPECT_EQ(f.getCurrentParams()[2], 500.0);
    EXPECT_EQ(f.getRemainingTransition(), 0);
    FilterDesign<ChebyshevI::Design::LowPass<4>> plain;
    plain.setParams(f.getParams());
    // Once settled, the smoothed design's response equals a plain design given the same
    // parameters.
    EXPECT_EQ(f.response(0.01), plain.response(0.01));
}

TEST(SmoothedDesign, GlideIsLinearAndEndsAfterExactlyTheTransitionLength)
{
    LowPass f(512);
    f.setParams(With(f, kParamFrequency, 500.0));
    // Gliding from 500 to 1524 over 512 samples is 1024 / 512 = 2 Hz per sample.
    f.setParams(With(f, kParamFrequency, 1524.0)); // 2 Hz per sample
    EXPECT_EQ(f.getParams()[2], 1524.0);           // the target, at once
    int done = 0;
    for (int block : {1, 7, 100, 3, 250, 150}) {
        Feed(f, block);
        done += block;
        // After each block the frequency sits at 500 + 2 × done, for example 516 after the 1 + 7 =
        // 8 samples of the first two blocks.
        EXPECT_NEAR(f.getCurrentParams()[2], 500.0 + 2.0 * done, 1e-9) << done;
    }
    // The blocks sum to one sample short of the 512-sample length.
    EXPECT_EQ(done, 511);
    EXPECT_EQ(f.getRemainingTransition(), 1);
    // With one sample left the current value is 1522.
    EXPECT_NE(f.getCurrentParams()[2], 1524.0);
    // A block longer than the remaining sample ends the glide and stops exactly at the target,
    // with no overshoot.
    Feed(f, 64);
    EXPECT_EQ(f.getCurrentParams()[2], 1524.0);
    EXPECT_EQ(f.getRemainingTransition(), 0);
}

TEST(SmoothedDesign, TransitionLengthInMidGlideRestartsTheRemainder)
{
    LowPass f(512);
    f.setParams(With(f, kParamFrequency, 500.0));
    f.setParams(With(f, kParamFrequency, 1524.0));
    // 100 samples at 2 Hz each move 500 to 700.
    Feed(f, 100); // now at 700 Hz
    // A new length mid-glide spreads the 824 Hz still to go over 50 fresh samples, starting from
    // the present value.
    f.SetTransitionLength(50);
    EXPECT_EQ(f.getRemainingTransition(), 50);
    Feed(f, 49);
    // After 49 of the 50 samples: 700 + 824 × 49/50 ≈ 1507.52.
    EXPECT_NEAR(f.getCurrentParams()[2], 700.0 + 824.0 * 49.0 / 50.0, 1e-9);
    Feed(f, 1);
    EXPECT_EQ(f.getCurrentParams()[2], 1524.0);
    // The stored length serves the next setting.
    f.setParams(With(f, kParamFrequency, 1000.0));
    // The new glide from 1524 to 1000 uses the stored length of 50.
    EXPECT_EQ(f.getRemainingTransition(), 50);
}

TEST(SmoothedDesign, TransitionLengthWhenSettledChangesOnlyTheNextGlide)
{
    LowPass f(512);
    f.setParams(With(f, kParamFrequency, 500.0));
    f.SetTransitionLength(2048);
    // On a settled filter, setting the length starts nothing and leaves the current value alone.
    EXPECT_EQ(f.getRemainingTransition(), 0);
    EXPECT_EQ(f.getCurrentParams()[2], 500.0);
    f.setParams(With(f, kParamFrequency, 2548.0));
    // The next change picks up the stored 2048.
    EXPECT_EQ(f.getRemainingTransition(), 2048);
    f.SetTransitionLength(0); // a zero length ends the glide at once
    EXPECT_EQ(f.getCurrentParams()[2], 2548.0);
}

TEST(SmoothedDesign, TransitionLengthBeforeAnySettingMakesTheFirstOneGlide)
{
    LowPass f(512);
    f.SetTransitionLength(512);
    f.setParams(With(f, kParamFrequency, 500.0));
    // Because a length was set before the first setParams, that first setting glides from the
    // default 2000 Hz instead of applying at once.
    EXPECT_EQ(f.getCurrentParams()[2], 2000.0); // from the default
    EXPECT_EQ(f.getRemainingTransition(), 512);
}

TEST(SmoothedDesign, OrderIsTruncatedWhileItGlides)
{
    SmoothedFilterDesign<Butterworth::Design::LowPass<4>, 2> f(4);
    f.setParams(With(f, kParamOrder, 2.0));
    // With a length of 4, the order moves 0.5 per sample.
    f.setParams(With(f, kParamOrder, 4.0)); // 2.5, 3, 3.5, 4
    // Truncated orders of 2, 3, 3 and 4 give 1, 2, 2 and 2 sections.
    const int stages[] = {1, 2, 2, 2};
    for (int s : stages) {
        Feed(f, 1);
        EXPECT_EQ(f.cascade().NumStages(), s) << f.getCurrentParams()[1];
    }
}

TEST(SmoothedDesign, GlideOutputMatchesPerSampleRedesign)
{
    LowPass f(64);
    FilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormII> ref;
    Params a = With(f, kParamFrequency, 300.0);
    a[f.findParamId(kParamOrder)] = 4.0;
    a[f.findParamId(kParamRippleDb)] = 3.0;
    f.setParams(a);
    ref.setParams(a);
    Params b = a;
    // The glide changes the frequency from 300 to 5000 and the ripple from 3 to 0.5 over 64
    // samples. The sample rate and order match in a and b, so they stay fixed.
    b[2] = 5000.0;
    b[3] = 0.5;
    f.setParams(b);
    std::vector<double> x(96), other(96, 0.0);
    // The (i == 0) term adds an impulse at the start on top of the sine.
    for (int i = 0; i < 96; ++i) x[i] = std::sin(0.3 * i) + (i == 0);
    const std::vector<double> xr = x;
    // The right channel is all zeros and only the left output is compared.
    double* ch[2] = {x.data(), other.data()};
    f.process(96, ch);
    for (int i = 0; i < 96; ++i) {
        Params p = a;
        // Sample i is expected to be filtered with parameters already advanced i + 1 steps. So t
        // reaches 1 at i = 63 and holds for the last 32 samples.
        const double t = std::min(1.0, (i + 1) / 64.0);
        for (int k = 0; k < 4; ++k) p[k] = a[k] + (b[k] - a[k]) * t;
        // The reference is redesigned before every sample but keeps its state memory, which is
        // what the smoothed design must match.
        ref.setParams(p);
        double l = xr[i], r = 0.0;
        double* one[2] = {&l, &r};
        ref.process(1, one);
        EXPECT_NEAR(x[i], l, 1e-9) << i;
    }
}

TEST(SmoothedDesign, ResetClearsMemoryOnly)
{
    LowPass f(512);
    std::vector<double> l(64, 1.0), r(64, -1.0);
    double* ch[2] = {l.data(), r.data()};
    f.process(64, ch);
    f.reset();
    // Zero input after reset can only give non-zero output if memory from the first 64 samples
    // survived.
    std::fill(l.begin(), l.end(), 0.0);
    std::fill(r.begin(), r.end(), 0.0);
    f.process(64, ch);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(l[i], 0.0);
        EXPECT_EQ(r[i], 0.0);
    }
}

// Both state forms realise the response they report: a settled sine comes
// out scaled by |H| and shifted by arg H.
template <class S>
void ExpectSineFollowsResponse()
{
    FilterDesign<ChebyshevI::Design::LowPass<4>, 1, S> f;
    Params p = f.getParams();
    p[0] = 48000.0;
    p[1] = 4.0;
    p[2] = 3000.0;
    p[3] = 1.0;
    f.setParams(p);
    // Each frequency starts from reset, so earlier tones leave no trace.
    for (double hz : {500.0, 2900.0, 4000.0}) {
        f.reset();
        // w is the tone's step in radians per sample.
        const double w = 2.0 * 3.14159265358979323846 * hz / 48000.0;
        // 20000 samples let the transient die away before the last 50 are compared.
        std::vector<double> x(20000);
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(w * i);
        double* ch[1] = {x.data()};
        f.process(static_cast<int>(x.size()), ch);
        // response takes the frequency as a fraction of the sample rate.
        const std::complex<double> h = f.response(hz / 48000.0);
        for (std::size_t i = x.size() - 50; i < x.size(); ++i)
            EXPECT_NEAR(x[i], std::abs(h) * std::sin(w * i + std::arg(h)), 1e-9) << hz;
    }
}

TEST(StateForms, ProcessingMatchesTheResponse)
{
    ExpectSineFollowsResponse<DirectFormI>();
    ExpectSineFollowsResponse<DirectFormII>();
}

TEST(PlainDesign, SettingsApplyAtOnceAndTransitionLengthIsIgnored)
{
    FilterDesign<RBJ::Design::LowPass> f;
    // A plain design ignores the transition length, so its response after a change equals that of
    // a fresh design.
    f.SetTransitionLength(100);
    f.setParams(With(f, kParamFrequency, 800.0));
    FilterDesign<RBJ::Design::LowPass> g;
    g.setParams(With(g, kParamFrequency, 800.0));
    EXPECT_EQ(f.response(0.02), g.response(0.02));
}

} // namespace

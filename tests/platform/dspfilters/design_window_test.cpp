/*
 * Glides builds a seeded stream of parameter sets that move the way a smoothed filter steps toward
 * a target. ExpectWindowsAsSingles cuts that stream into consecutive windows of every length up to
 * kDesignWindow. It designs each window at once with SetupWindowWithCache and each frame alone
 * with SetupWithCache, each path keeping its own cache across windows.
 * ExpectGlideAsRedesignEveryFrame runs a SmoothedFilterDesign next to a plain FilterDesign whose
 * parameters the test advances frame by frame with the same step formula. Every comparison is
 * memcmp, so agreement must be to the bit.
 */
#include "platform/dspfilters/Dsp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

// The settings of a glide's window designed together must give exactly the
// sections that designing them one after another gives, and a gliding
// filter exactly the samples of a redesign at every frame.

namespace {

using namespace Dsp;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Glides between random settings (some outside every range, some NaN),
// stepped as a glide steps them, with settled stretches between.
std::vector<Params> Glides(int params, int orderIndex, int maxOrder, unsigned seed)
{
    // A fixed seed for mt19937 gives the same stream on a given standard library, so a reported
    // index can be reproduced.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto draw = [&](int i) {
        const double u = unit(rng);
        // Any draw is NaN about 2% of the time.
        if (u < 0.02) return kNaN;
        // Index 0 is the sample rate: -1 for u in [0.02, 0.1), otherwise 48000 or 44100 with equal
        // chance.
        if (i == 0) return u < 0.1 ? -1.0 : (u < 0.55 ? 48000.0 : 44100.0);
        // Orders spread from 1 up to 20% past the maximum, so for maxOrder 4 they range from 1 to
        // 4.6. An orderIndex of -1 matches no slot, so no parameter is drawn as an order.
        if (i == orderIndex) return 1.0 + (maxOrder - 1) * unit(rng) * 1.2;
        // Other values are log-uniform from 1e-3 to about 3.2e5 and are negated when u is in
        // [0.02, 0.05).
        return std::pow(10.0, -3.0 + 8.5 * unit(rng)) * (u < 0.05 ? -1.0 : 1.0);
    };
    std::vector<Params> out;
    Params current;
    for (int i = 0; i < params; ++i) current[i] = draw(i);
    for (int glide = 0; glide < 24; ++glide) {
        Params target = current;
        // Mostly one or two parameters move, as when a knob turns.
        for (int i = 0; i < params; ++i)
            if (unit(rng) < (i == 0 ? 0.05 : 0.45)) target[i] = draw(i);
        // Glides last 1 to 40 frames.
        const int length = 1 + static_cast<int>(unit(rng) * 40.0);
        for (int r = length; r > 0; --r) {
            // Dividing the remaining distance by the remaining step count makes equal steps. A NaN
            // target, or a NaN current value, stays NaN from here on.
            for (int i = 0; i < params; ++i) current[i] += (target[i] - current[i]) / r;
            // The last step snaps to the target, because current plus the difference can round
            // away from it.
            if (r == 1) current = target;
            out.push_back(current);
        }
        // A settled stretch of 0 to 19 frames repeats the reached values.
        for (int k = static_cast<int>(unit(rng) * 20.0); k > 0; --k) out.push_back(current);
        // A NaN does not glide back out: start afresh.
        for (int i = 0; i < params; ++i)
            if (std::isnan(current[i])) current[i] = draw(i);
    }
    return out;
}

template <class D>
void ExpectWindowsAsSingles(const std::vector<Params>& sequence)
{
    using Cache = typename DesignCacheOf<D>::Type;
    // The tail of the sequence that does not fill a whole window of the current length is not
    // tested.
    for (int length = 1; length <= kDesignWindow; ++length) {
        // Both caches start empty for each length and then follow the same frames in the same
        // order, so their histories match.
        Cache windowCache{}, singleCache{};
        for (std::size_t start = 0; start + length <= sequence.size(); start += length) {
            Biquad window[kDesignWindow][D::kMaxStages];
            int counts[kDesignWindow];
            // The braced argument passes the first row of the window array, the row stride in
            // sections and the array that receives each frame's stage count.
            SetupWindowWithCache<D>(&sequence[start], length, {window[0], D::kMaxStages, counts}, windowCache);
            for (int k = 0; k < length; ++k) {
                Biquad single[D::kMaxStages];
                const int n = SetupWithCache<D>(sequence[start + k], single, singleCache);
                const Params& p = sequence[start + k];
                // ASSERT stops this design at its first mismatching frame, so later frames do not
                // flood the output.
                ASSERT_EQ(counts[k], n) << length << ' ' << start + k;
                ASSERT_EQ(std::memcmp(window[k], single, sizeof(Biquad) * static_cast<std::size_t>(n)), 0)
                    << length << ' ' << start + k << ": " << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << p[3];
            }
        }
    }
}

template <class D>
void ExpectWindowsAsSinglesForGlides(int orderIndex)
{
    // Three seeds give three independent glide streams per design.
    for (unsigned seed : {1u, 2u, 3u}) ExpectWindowsAsSingles<D>(Glides(D::kNumParams, orderIndex, D::kMaxOrder, seed));
}

TEST(DesignWindow, RbjDesignsAsOneAtATime)
{
    // RBJ designs take no order, hence -1.
    ExpectWindowsAsSinglesForGlides<RBJ::Design::LowPass>(-1);
    ExpectWindowsAsSinglesForGlides<RBJ::Design::HighPass>(-1);
    ExpectWindowsAsSinglesForGlides<RBJ::Design::BandPass1>(-1);
    ExpectWindowsAsSinglesForGlides<RBJ::Design::BandStop>(-1);
}

TEST(DesignWindow, ChebyshevDesignsAsOneAtATime)
{
    // Index 1 is the order for these designs.
    ExpectWindowsAsSinglesForGlides<ChebyshevI::Design::LowPass<4>>(1);
    ExpectWindowsAsSinglesForGlides<ChebyshevI::Design::HighPass<4>>(1);
    ExpectWindowsAsSinglesForGlides<ChebyshevI::Design::LowPass<7>>(1);
    ExpectWindowsAsSinglesForGlides<ChebyshevI::Design::HighPass<8>>(1);
}

TEST(DesignWindow, ChebyshevAtEveryOrderWithItsRippleGliding)
{
    // The order runs through every value from 1 to 16 with a quarter added. The ripple climbs from
    // 0.01 to 11.71 dB. The frequency holds 1000 Hz for 20 frames and then moves from 2240 to 4083
    // Hz, so both a held and a moving frequency occur.
    for (int order = 1; order <= 16; ++order) {
        std::vector<Params> glide;
        for (int i = 0; i < 40; ++i) {
            Params p;
            p[0] = 48000.0;
            p[1] = order + 0.25;
            p[2] = i < 20 ? 1000.0 : 300.0 + 97.0 * i;
            p[3] = 0.01 + 0.3 * i;
            glide.push_back(p);
        }
        ExpectWindowsAsSingles<ChebyshevI::Design::LowPass<16>>(glide);
        ExpectWindowsAsSingles<ChebyshevI::Design::HighPass<16>>(glide);
    }
}

TEST(DesignWindow, ButterworthBandsDesignAsOneAtATime)
{
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::BandPass<2>>(1);
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::BandStop<2>>(1);
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::BandPass<5>>(1);
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::BandStop<6>>(1);
}

TEST(DesignWindow, ShelvesDesignAsOneAtATime)
{
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::LowShelf<2>>(1);
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::BandShelf<2>>(1);
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::HighShelf<2>>(1);
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::LowShelf<5>>(1);
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::BandShelf<4>>(1);
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::HighShelf<6>>(1);
}

TEST(DesignWindow, DesignsWithoutWindowsDesignOneAtATime)
{
    ExpectWindowsAsSinglesForGlides<Butterworth::Design::LowPass<4>>(1);
    ExpectWindowsAsSinglesForGlides<Bessel::Design::HighPass<4>>(1);
}

// A gliding filter against a plain one redesigned from the same values at
// every frame, sample for sample and bit for bit, over blocks of odd sizes
// and glides that end inside a window.
template <class D, class S>
void ExpectGlideAsRedesignEveryFrame(int orderIndex)
{
    // The first target seeds both filters. The glide length that matters is read back from
    // getRemainingTransition rather than assumed from the constructor argument.
    const std::vector<Params> targets = Glides(D::kNumParams, orderIndex, D::kMaxOrder, 7);
    SmoothedFilterDesign<D, 2, S> glide(37);
    FilterDesign<D, 2, S> plain;
    glide.setParams(targets[0]);
    plain.setParams(targets[0]);
    std::mt19937 rng(11);
    double phase = 0.0;
    // Taking every ninth target means a new setting often arrives before the previous glide has
    // finished.
    for (std::size_t t = 1; t < targets.size(); t += 9) {
        // A target with a NaN sample rate is skipped.
        if (std::isnan(targets[t][0])) continue;
        glide.setParams(targets[t]);
        // Blocks of 1 to 60 frames end at arbitrary points inside glides and windows.
        const int frames = 1 + static_cast<int>(rng() % 60);
        std::vector<double> l(static_cast<std::size_t>(frames)), r(l.size());
        for (double& x : l) x = std::sin(phase += 0.37);
        for (double& x : r) x = std::cos(phase += 0.11);
        // The plain filter works on copies of the same input.
        std::vector<double> pl = l, pr = r;
        // The glide's state before the block is captured so the test can replay its steps itself.
        Params from = glide.getCurrentParams();
        int remaining = glide.getRemainingTransition();
        double* ch[2] = {l.data(), r.data()};
        glide.process(frames, ch);
        for (int i = 0; i < frames; ++i) {
            if (remaining > 0) {
                // This is the same step as in Glides: move a 1/remaining share of the way and land
                // exactly on the target when the count reaches zero. After that, plain keeps its
                // last parameters.
                for (int m = 0; m < D::kNumParams; ++m) from[m] += (targets[t][m] - from[m]) / remaining;
                if (--remaining == 0) from = targets[t];
                plain.setParams(from);
            }
            double* one[2] = {&pl[i], &pr[i]};
            // One frame per call, so each sample is filtered with exactly that frame's parameters.
            plain.process(1, one);
            ASSERT_EQ(std::memcmp(&l[i], &pl[i], sizeof(double)), 0) << t << ' ' << i << ' ' << l[i] << ' ' << pl[i];
            ASSERT_EQ(std::memcmp(&r[i], &pr[i], sizeof(double)), 0) << t << ' ' << i;
        }
        const Params now = glide.getCurrentParams();
        // After the block, the glide must report the replayed values, or the target itself once
        // the transition has finished.
        EXPECT_EQ(std::memcmp(&now, remaining > 0 ? &from : &targets[t], sizeof(Params)), 0) << t;
    }
}

TEST(DesignWindow, GlidingFiltersMatchARedesignAtEveryFrame)
{
    ExpectGlideAsRedesignEveryFrame<RBJ::Design::LowPass, DirectFormII>(-1);
    ExpectGlideAsRedesignEveryFrame<RBJ::Design::HighPass, DirectFormII>(-1);
    ExpectGlideAsRedesignEveryFrame<RBJ::Design::BandPass1, DirectFormII>(-1);
    ExpectGlideAsRedesignEveryFrame<RBJ::Design::BandStop, DirectFormII>(-1);
    ExpectGlideAsRedesignEveryFrame<ChebyshevI::Design::HighPass<4>, DirectFormII>(1);
    ExpectGlideAsRedesignEveryFrame<ChebyshevI::Design::LowPass<4>, DirectFormII>(1);
    ExpectGlideAsRedesignEveryFrame<Butterworth::Design::BandPass<2>, DirectFormII>(1);
    ExpectGlideAsRedesignEveryFrame<Butterworth::Design::BandStop<2>, DirectFormII>(1);
    ExpectGlideAsRedesignEveryFrame<Butterworth::Design::LowShelf<2>, DirectFormI>(1);
    ExpectGlideAsRedesignEveryFrame<Butterworth::Design::BandShelf<2>, DirectFormI>(1);
    ExpectGlideAsRedesignEveryFrame<Butterworth::Design::HighShelf<2>, DirectFormI>(1);
}

} // namespace

/*
 * Checks PairedSeries, which runs the sections of several cascades in one loop over a left and a
 * right buffer. The first test designs two identical shelf and low-pass pairs and processes the
 * same signal both ways in two blocks. It then compares the outputs bit for bit. The second test
 * shows that a second eight-section Append is refused and adds nothing. The third checks when a
 * smoothed design offers its sections through GetSteadySections.
 */
#include "platform/dspfilters/Dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

// Cascades run in one loop, both channels as a pair, must give bit for bit
// what each gives on its own, channel by channel, and keep the same memory.

namespace {

using namespace Dsp;

using Shelf = FilterDesign<Butterworth::Design::BandShelf<2>, 2, DirectFormI>;
using Sweep = FilterDesign<ChebyshevI::Design::LowPass<4>, 2, DirectFormI>;

struct Signal {
    explicit Signal(int n) : left(static_cast<std::size_t>(n)), right(left)
    {
        for (int i = 0; i < n; ++i) {
            left[i] = 0.7 * std::sin(0.05 * i) + 0.2 * std::sin(1.9 * i);
            right[i] = 0.6 * std::cos(0.031 * i) - 0.3 * std::sin(2.7 * i);
        }
    }
    std::vector<double> left, right;
};

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // memcmp compares raw bytes, so even values that compare equal as doubles but differ in bits,
    // such as 0.0 and -0.0, count as a mismatch.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

Params Settings(const Filter& f, double hz, double last)
{
    Params p = f.getParams();
    p[0] = 48000.0;
    p[1] = 4.0; // the order, capped at each design's own: two sections each
    p[2] = hz;
    // The last slot is the gain for the shelf layout and the ripple for the Chebyshev low pass, so
    // 9.0 and 3.0 go there.
    p[f.getNumParams() - 1] = last;
    return p;
}

TEST(PairedSeries, CascadesInOneLoopMatchEachOnItsOwn)
{
    Shelf shelfAlone, shelfPaired;
    Sweep sweepAlone, sweepPaired;
    for (Filter* f : {static_cast<Filter*>(&shelfAlone), static_cast<Filter*>(&shelfPaired)})
        f->setParams(Settings(*f, 2000.0, 9.0));
    for (Filter* f : {static_cast<Filter*>(&sweepAlone), static_cast<Filter*>(&sweepPaired)})
        f->setParams(Settings(*f, 900.0, 3.0));
    // Each order-4 design gives two sections, so the pair together gives 4.
    ASSERT_EQ(shelfPaired.cascade().NumStages() + sweepPaired.cascade().NumStages(), 4);

    Signal alone(300), paired(300);
    // Two blocks, so the memory handed back carries over.
    for (int begin : {0, 117}) {
        // Blocks of 117 and 183 samples cover all 300 samples exactly.
        const int n = begin == 0 ? 117 : 183;
        // The reference path filters in place through these channel pointers, shelf first and
        // sweep second, in the same order the cascades are appended below.
        double* ch[2] = {alone.left.data() + begin, alone.right.data() + begin};
        shelfAlone.process(n, ch);
        sweepAlone.process(n, ch);
        // A new series is built for each block, so a bit-exact match across the block boundary
        // means the section memory stays with the appended cascades and not with the series
        // object.
        PairedSeries<DirectFormI> series;
        ASSERT_TRUE(series.Append(shelfPaired.cascade(), sweepPaired.cascade()));
        series.Run(paired.left.data() + begin, paired.right.data() + begin, n);
    }
    EXPECT_TRUE(SameBits(alone.left, paired.left));
    EXPECT_TRUE(SameBits(alone.right, paired.right));
}

TEST(PairedSeries, RefusesMoreSectionsThanItHolds)
{
    FilterDesign<Butterworth::Design::BandPass<8>, 2, DirectFormII> wide;
    Params p = wide.getParams();
    p[1] = 8.0;
    wide.setParams(p);
    // A band pass of order 8 gives eight sections, enough to fill the series with one Append.
    ASSERT_EQ(wide.cascade().NumStages(), 8);
    PairedSeries<DirectFormII> series;
    EXPECT_TRUE(series.Append(wide.cascade()));
    EXPECT_FALSE(series.Append(wide.cascade()));
    // The refused Append leaves the count where the first one put it.
    EXPECT_EQ(series.Count(), 8);
}

// Only a settled two-channel direct form II design offers its sections.
TEST(PairedSeries, SteadySectionsOnlyWhileNoGlideRuns)
{
    SmoothedFilterDesign<RBJ::Design::LowPass, 2, DirectFormII> f(64);
    f.setParams(f.getDefaultParams());
    // The first setParams applies at once, so the design is settled and offers its single RBJ
    // section directly from its cascade.
    const SteadySections steady = f.GetSteadySections();
    EXPECT_EQ(steady.count, 1);
    EXPECT_EQ(steady.sections, f.cascade().Sections());
    Params p = f.getParams();
    p[1] = 500.0;
    f.setParams(p);
    // A change after the first setting starts a glide over 64 samples, and no sections are offered
    // while it runs.
    EXPECT_EQ(f.GetSteadySections().count, 0);
    SmoothedFilterDesign<RBJ::Design::LowPass, 2, DirectFormI> other(64);
    EXPECT_EQ(other.GetSteadySections().count, 0);
}

} // namespace

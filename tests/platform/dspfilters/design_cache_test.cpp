/*
 * Each step of a fixed parameter sequence is designed twice: once through a cache object that
 * lives for the whole sequence, and once by an uncached Setup. The two results must match byte for
 * byte. Because the cache carries state from one step to the next, every step tests what the
 * previous one left behind. The sequence includes an unchanged repeat, single- and multi-parameter
 * moves, and NaN values entering and leaving, so reuse keyed on the wrong parameters would give
 * different sections.
 */
#include "platform/dspfilters/Dsp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

// A design that keeps its prototype or prewarped frequencies between
// redesigns must give exactly the sections a fresh design gives, whichever
// parameters move.

namespace {

using namespace Dsp;

template <class D>
void ExpectSameSectionsAsFresh(const std::vector<Params>& sequence)
{
    // A single cache serves the whole sequence, whereas the comparison design starts from nothing
    // each time.
    typename D::Cache cache;
    for (const Params& p : sequence) {
        Biquad cached[D::kMaxStages], fresh[D::kMaxStages];
        const int n = D::Setup(p, cached, cache);
        // The stage counts must agree first, since memcmp compares only the n sections the cached
        // call reports.
        ASSERT_EQ(n, D::Setup(p, fresh));
        // memcmp rather than == makes NaN coefficients and signed zeros count too, since NaN never
        // compares equal to itself.
        EXPECT_EQ(std::memcmp(cached, fresh, sizeof(Biquad) * static_cast<std::size_t>(n)), 0)
            << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << p[3] << ' ' << p[4];
    }
}

// Each step moves one parameter, or none, or several; NaN included.
std::vector<Params> Steps(int params)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Columns follow the designs' parameter order: sample rate, order, frequency, then ripple or
    // gain. For the band shelf they are centre, width and gain. Rows 0/1 and 7/8 repeat so a step
    // with nothing moved is covered.
    const double values[][5] = {
        {48000, 2, 1000, 1.0, 6.0}, {48000, 2, 1000, 1.0, 6.0}, {48000, 2, 1200, 1.0, 6.0}, {48000, 2, 1200, 3.0, 6.0},
        {48000, 4, 1200, 3.0, -9},  {44100, 4, 1200, 3.0, -9},  {44100, 4, nan, 3.0, -9},   {44100, 4, 900, nan, nan},
        {44100, 4, 900, nan, nan},  {44100, 4, 900, 3.0, 12.0}, {96000, 1, 20000, 0.5, 24}, {96000, 1, 20000, 0.5, 0.0},
    };
    std::vector<Params> out;
    for (const auto& v : values) {
        Params p;
        // Only the first params columns are copied, so the fifth column reaches only
        // five-parameter designs.
        for (int i = 0; i < params; ++i) p[i] = v[i];
        out.push_back(p);
    }
    return out;
}

TEST(DesignCache, ChebyshevReusesOnlyWhatDidNotMove)
{
    ExpectSameSectionsAsFresh<ChebyshevI::Design::LowPass<4>>(Steps(4));
    ExpectSameSectionsAsFresh<ChebyshevI::Design::HighPass<4>>(Steps(4));
}

TEST(DesignCache, ShelvesReuseOnlyWhatDidNotMove)
{
    ExpectSameSectionsAsFresh<Butterworth::Design::LowShelf<2>>(Steps(4));
    ExpectSameSectionsAsFresh<Butterworth::Design::HighShelf<2>>(Steps(4));
    // The band shelf takes a width as well as a gain, so it needs five columns.
    ExpectSameSectionsAsFresh<Butterworth::Design::BandShelf<2>>(Steps(5));
}

} // namespace

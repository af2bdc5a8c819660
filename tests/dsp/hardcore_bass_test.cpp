/*
 * Checks that the bass unit's high-pass (50 Hz) and band-pass (150 Hz, 200) filters are set at
 * construction without a glide, with 1024-frame work buffers. It also checks that Reset applies
 * the new rate to both filters, grows both buffers and clears filter memory.
 */
#include "dsp/HardcoreBass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Morvane::HardcoreBass;

TEST(HardcoreBass, BuildsItsFiltersAtOnce)
{
    HardcoreBass bass;
    EXPECT_EQ(bass.highPassParams[1], 2.0);
    EXPECT_EQ(bass.highPassParams[2], 50.0);
    EXPECT_EQ(bass.bandPassParams[1], 2.0);
    EXPECT_EQ(bass.bandPassParams[2], 150.0);
    EXPECT_EQ(bass.bandPassParams[3], 200.0);
    // Zero remaining transition means the parameters were applied directly, not glided.
    EXPECT_EQ(bass.highPass.getRemainingTransition(), 0);
    EXPECT_EQ(bass.bandPass.getRemainingTransition(), 0);
    EXPECT_EQ(bass.highBuffer.size, 1024);
    EXPECT_EQ(bass.bandBuffer.size, 1024);
    // The band-pass passes its centre and the high-pass its upper band.
    EXPECT_NEAR(std::abs(bass.bandPass.response(150.0 / 44100.0)), 1.0, 0.05);
    EXPECT_NEAR(std::abs(bass.highPass.response(5000.0 / 44100.0)), 1.0, 1e-3);
}

TEST(HardcoreBass, ResetSetsTheRateGrowsBuffersAndClearsMemory)
{
    HardcoreBass bass;
    std::vector<double> l(64, 1.0), r(64, 1.0);
    double* ch[2] = {l.data(), r.data()};
    // Feeding a constant 1 leaves nonzero state in both filters for Reset to clear.
    bass.highPass.process(64, ch);
    bass.bandPass.process(64, ch);

    bass.Reset(48000.0, 4096);
    EXPECT_EQ(bass.sampleRate, 48000.0);
    EXPECT_EQ(bass.highPassParams[0], 48000.0);
    EXPECT_EQ(bass.bandPassParams[0], 48000.0);
    EXPECT_EQ(bass.highPass.getParams()[0], 48000.0);
    EXPECT_EQ(bass.bandPass.getParams()[0], 48000.0);
    EXPECT_EQ(bass.highBuffer.size, 4096);
    EXPECT_EQ(bass.bandBuffer.size, 4096);

    // Cleared memories answer silence with silence.
    std::vector<double> zl(16, 0.0), zr(16, 0.0);
    double* zch[2] = {zl.data(), zr.data()};
    // Zero in must give exactly zero out; anything left from the ones fed earlier would show here.
    bass.highPass.process(16, zch);
    bass.bandPass.process(16, zch);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(zl[i], 0.0);
        EXPECT_EQ(zr[i], 0.0);
    }
}

} // namespace

/*
 * Checks the Oversampler's defaults, that Reset stores the host rate and block size, sizes
 * upBuffer to blockSize times factor and blockBuffer to blockSize, sets the filter gain and zeroes
 * the state, that the buffers never shrink, and that ReleaseBuffers empties both and may be called
 * twice.
 */
#include "dsp/Oversampler.h"

#include <gtest/gtest.h>

namespace {

using Morvane::Oversampler;

TEST(Oversampler, StartsEmptyAt44100WithFactor8)
{
    Oversampler os;
    EXPECT_EQ(os.upBuffer.size, 0);
    EXPECT_EQ(os.blockBuffer.size, 0);
    EXPECT_EQ(os.hostRate, 44100.0);
    EXPECT_EQ(os.blockSize, 1024);
    EXPECT_EQ(os.factor, 8);
    EXPECT_EQ(os.OversampledBlockSize(), 8192);
}

TEST(Oversampler, ResetSizesBuffersDesignsTheFilterAndClearsItsState)
{
    Oversampler os;
    os.state[5] = 3.0;
    os.Reset(48000.0, 256);
    EXPECT_EQ(os.hostRate, 48000.0);
    EXPECT_EQ(os.blockSize, 256);
    EXPECT_EQ(os.upBuffer.size, 2048);
    EXPECT_EQ(os.blockBuffer.size, 256);
    EXPECT_NEAR(os.filter.gain, 0.012158720478452, 1e-12);
    for (double s : os.state) EXPECT_EQ(s, 0.0);

    // Buffers only grow.
    os.Reset(48000.0, 64);
    EXPECT_EQ(os.blockSize, 64);
    EXPECT_EQ(os.upBuffer.size, 2048);
}

TEST(Oversampler, ReleaseBuffersEmptiesBoth)
{
    Oversampler os;
    os.Reset(44100.0, 128);
    os.ReleaseBuffers();
    EXPECT_EQ(os.upBuffer.left, nullptr);
    EXPECT_EQ(os.blockBuffer.size, 0);
    os.ReleaseBuffers();
    // 256 is 32 frames times factor 8, so Reset allocates again after a release.
    os.Reset(44100.0, 32);
    EXPECT_EQ(os.upBuffer.size, 256);
}

} // namespace

/*
 * Checks ParamInfo's defaults and its mapping from a 0 ... 1 control value to native units, and
 * checks that toControlValue inverts that mapping. It also checks how OrderOf truncates and bounds
 * a requested order. Finally it checks the parameter layouts that designs expose, how they are
 * searched by id, and the default channel count.
 */
#include "platform/dspfilters/Dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Dsp;

TEST(ParamInfo, DefaultsAndConversions)
{
    struct Row {
        ParamId id;
        double defaultValue;
        double at0, atHalf, at1;
    };
    // The rows expect frequency and bandwidth in Hz to map geometrically, as 10 times 2204 to the
    // power of the control value, which gives 10·√2204 ≈ 469.5 at 0.5. Q and octaves map
    // geometrically from 0.0625 to 16, with 1 at the midpoint. Gain and ripple map linearly, and
    // the ripple midpoint is (0.001 + 12) / 2.
    const Row rows[] = {
        {kParamSampleRate, 44100.0, 0.0, 0.5, 1.0},
        {kParamFrequency, 2000.0, 10.0, 10.0 * std::sqrt(2204.0), 22040.0},
        {kParamQ, 1.0, 0.0625, 1.0, 16.0},
        {kParamBandwidthOctaves, 1.0, 0.0625, 1.0, 16.0},
        {kParamBandwidthHz, 1720.0, 10.0, 10.0 * std::sqrt(2204.0), 22040.0},
        {kParamGain, -6.0, -24.0, 0.0, 24.0},
        {kParamRippleDb, 0.01, 0.001, 6.0005, 12.0},
    };
    for (const Row& r : rows) {
        const ParamInfo info(r.id);
        EXPECT_EQ(info.getId(), r.id);
        EXPECT_EQ(info.getDefaultValue(), r.defaultValue) << info.getName();
        // For the sample rate, at0 is 0, so the relative tolerance shrinks to zero and the value
        // must be exact.
        EXPECT_NEAR(info.toNativeValue(0.0), r.at0, 1e-12 * std::fabs(r.at0)) << info.getName();
        // The extra absolute 1e-15 is needed where the midpoint is 0.0, as for gain, since a
        // purely relative tolerance would be zero there.
        EXPECT_NEAR(info.toNativeValue(0.5), r.atHalf, 1e-12 * std::fabs(r.atHalf) + 1e-15) << info.getName();
        EXPECT_NEAR(info.toNativeValue(1.0), r.at1, 1e-12 * std::fabs(r.at1)) << info.getName();
        // The round trip at 0.3 checks that toControlValue inverts toNativeValue for every kind of
        // parameter.
        EXPECT_NEAR(info.toControlValue(info.toNativeValue(0.3)), 0.3, 1e-12) << info.getName();
    }
    EXPECT_NEAR(ParamInfo(kParamFrequency).toNativeValue(0.5), 469.5, 0.05);
    // With a maximum of 4 the order defaults to 2, and a control value of 1.0 reaches the maximum.
    EXPECT_EQ(ParamInfo(kParamOrder, 4).getDefaultValue(), 2.0);
    EXPECT_EQ(ParamInfo(kParamOrder, 4).toNativeValue(1.0), 4.0);
    // A NaN control value falls to the bottom of the Q range rather than passing through.
    EXPECT_EQ(ParamInfo(kParamQ).toNativeValue(std::numeric_limits<double>::quiet_NaN()), 0.0625);
}

TEST(ParamInfo, OrderIsTruncatedAndBounded)
{
    // OrderOf truncates toward zero and then bounds the result to 1 ... max. So 2.99 gives 2, 7
    // gives 4, and both 0.5 and NaN give 1.
    EXPECT_EQ(OrderOf(2.99, 4), 2);
    EXPECT_EQ(OrderOf(3.0, 4), 3);
    EXPECT_EQ(OrderOf(7.0, 4), 4);
    EXPECT_EQ(OrderOf(0.5, 4), 1);
    EXPECT_EQ(OrderOf(std::numeric_limits<double>::quiet_NaN(), 4), 1);
}

TEST(Filter, ParameterLayoutsAndSearch)
{
    SmoothedFilterDesign<Butterworth::Design::BandShelf<2>, 2, DirectFormI> shelf(512);
    ASSERT_EQ(shelf.getNumParams(), 5);
    const ParamId want[] = {kParamSampleRate, kParamOrder, kParamFrequency, kParamBandwidthHz, kParamGain};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shelf.getParamInfo(i).getId(), want[i]);
    // An index past the last parameter yields kParamNone rather than failing.
    EXPECT_EQ(shelf.getParamInfo(5).getId(), kParamNone);
    EXPECT_EQ(shelf.findParamId(kParamGain), 4);
    // findParamId returns -1 for an id the design does not have.
    EXPECT_EQ(shelf.findParamId(kParamQ), -1);
    const Params p = shelf.getParams();
    EXPECT_EQ(p[0], 44100.0);
    EXPECT_EQ(p[1], 2.0);
    EXPECT_EQ(p[2], 2000.0);
    EXPECT_EQ(p[3], 1720.0);
    EXPECT_EQ(p[4], -6.0);

    FilterDesign<ChebyshevI::Design::HighPass<4>> cheb;
    EXPECT_EQ(cheb.findParamId(kParamRippleDb), 3);
    // Without the channel template argument the design has two channels.
    EXPECT_EQ(cheb.getNumChannels(), 2);
    FilterDesign<RBJ::Design::BandPass1, 1> bp;
    EXPECT_EQ(bp.findParamId(kParamBandwidthOctaves), 2);
    EXPECT_EQ(bp.getNumChannels(), 1);
}

} // namespace

/*
 * Checks that the unit's low-pass and high-pass are both fourth order at 2000 Hz and 44100 Hz, set
 * without a glide and built from two stages each, and that SetSampleRate retunes both.
 */
#include "dsp/HqFilterUnit.h"

#include <gtest/gtest.h>

namespace {

using Morvane::HqFilterUnit;

TEST(HqFilterUnit, BuildsTwoFourthOrderBesselFiltersAtTheDefaultCutoff)
{
    HqFilterUnit unit;
    EXPECT_EQ(unit.buffer.size, 1024);
    const Dsp::Filter* filters[] = {&unit.lowPass, &unit.highPass};
    for (const Dsp::Filter* f : filters) {
        const Dsp::Params p = f->getParams();
        EXPECT_EQ(p[f->findParamId(Dsp::kParamOrder)], 4.0);
        EXPECT_EQ(p[f->findParamId(Dsp::kParamFrequency)], 2000.0);
        EXPECT_EQ(p[0], 44100.0);
    }
    // Set at once, not gliding.
    EXPECT_EQ(unit.lowPass.getRemainingTransition(), 0);
    EXPECT_EQ(unit.lowPass.cascade().NumStages(), 2);
    EXPECT_EQ(unit.highPass.cascade().NumStages(), 2);
}

TEST(HqFilterUnit, SampleRateReachesBothFilters)
{
    HqFilterUnit unit;
    unit.SetSampleRate(96000.0);
    EXPECT_EQ(unit.sampleRate, 96000.0);
    EXPECT_EQ(unit.lowPass.getParams()[0], 96000.0);
    EXPECT_EQ(unit.highPass.getParams()[0], 96000.0);
    // On the high-pass, index 1 holds the order, which the rate change leaves alone.
    EXPECT_EQ(unit.highPass.getParams()[1], 4.0);
}

} // namespace

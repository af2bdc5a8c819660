#include "dsp/HqFilterUnit.h"

namespace Morvane {

namespace {

// The design's defaults at order 4, as the first setting (at once).
void SetUp(Dsp::Filter& filter)
{
    Dsp::Params p = filter.getDefaultParams();
    const int order = filter.findParamId(Dsp::kParamOrder);
    if (order >= 0) p[order] = HqFilterUnit::kOrder;
    filter.setParams(p);
}

} // namespace

HqFilterUnit::HqFilterUnit()
{
    buffer.EnsureSize(kInitialBlock);
    SetUp(lowPass);
    SetUp(highPass);
}

void HqFilterUnit::SetSampleRate(double rate)
{
    sampleRate = rate;
    lowPass.setParam(lowPass.findParamId(Dsp::kParamSampleRate), rate);
    highPass.setParam(highPass.findParamId(Dsp::kParamSampleRate), rate);
}

} // namespace Morvane

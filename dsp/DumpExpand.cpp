#include "dsp/DumpExpand.h"

#include "platform/base/Clamp.h"

#include <algorithm>

namespace Morvane {

DumpExpand::DumpExpand()
{
    // First settings at the designs' defaults take effect at once; the next
    // ones glide from there.
    lowPass.setParams(lowPass.getDefaultParams());
    highPass.setParams(highPass.getDefaultParams());
    SetOrderAndFrequency(highPass, highPassParams, kLowestCutoff);
    SetOrderAndFrequency(lowPass, lowPassParams, kHighestCutoff);
    ClearMemory();
    SetAmount(0.5);
}

void DumpExpand::SetOrderAndFrequency(Dsp::Filter& filter, Dsp::Params& params, double hz)
{
    params = filter.getParams();
    const int order = filter.findParamId(Dsp::kParamOrder);
    if (order >= 0) params[order] = kOrder;
    const int frequency = filter.findParamId(Dsp::kParamFrequency);
    if (frequency >= 0) params[frequency] = hz;
    filter.setParams(params);
}

void DumpExpand::SetSampleRate(double rate)
{
    sampleRate = rate;
    highPassParams[0] = rate;
    lowPassParams[0] = rate;
    highPass.setParams(highPassParams);
    lowPass.setParams(lowPassParams);
    // The cutoffs' limits depend on the rate: the position is placed anew.
    SetAmount(amount);
}

void DumpExpand::MoveCutoff(Dsp::Filter& filter, Dsp::Params& params, double c)
{
    params = filter.getParams();
    const int index = filter.findParamId(Dsp::kParamFrequency);
    if (index < 0) return;
    double f = filter.getParamInfo(index).toNativeValue(c);
    if (sampleRate <= kLimitRate) f = std::clamp(f, kLowestCutoff, kHighestCutoff);
    params[index] = f;
    filter.setParams(params);
}

void DumpExpand::SetAmount(double x)
{
    amount = ClampUnit(x);
    const double h = ClampUnit((amount - 0.5) * 2.0);
    const double l = ClampUnit(amount * 2.0);
    MoveCutoff(highPass, highPassParams, h);
    MoveCutoff(lowPass, lowPassParams, l);
}

double DumpExpand::ActiveCutoff() const
{
    const Dsp::Filter& filter = HighPassActive() ? static_cast<const Dsp::Filter&>(highPass) : lowPass;
    const int index = filter.findParamId(Dsp::kParamFrequency);
    return index < 0 ? 0.0 : filter.getParams()[index];
}

void DumpExpand::Reset(double rate, int blockSize)
{
    SetSampleRate(rate);
    EnsureBlockSize(blockSize);
    ClearMemory();
}

void DumpExpand::EnsureBlockSize(int blockSize)
{
    blockFrames = std::max(blockFrames, blockSize);
}

void DumpExpand::ClearMemory()
{
    highPass.reset();
    lowPass.reset();
}

void DumpExpand::Process(StereoBuffer& block, int n)
{
    if (FadeSkipsBlock() || n > blockFrames || n <= 0) return;
    const bool steady = !lowPass.Gliding() && !highPass.Gliding();
    if (n == 1 && steady) {
        // A lone frame goes through the filters' own memory, as the series would.
        lowPass.cascade().ProcessFrame(block.left[0], block.right[0]);
        highPass.cascade().ProcessFrame(block.left[0], block.right[0]);
        return;
    }
    // Every frame is read before its own output is stored, so the filters
    // work in place. While neither glides, both run in one loop.
    Dsp::PairedSeries<Dsp::DirectFormI> series;
    if (steady && series.Append(lowPass.cascade(), highPass.cascade())) {
        series.Run(block.left, block.right, n);
    } else {
        double* const channels[2] = {block.left, block.right};
        lowPass.process(n, channels);
        highPass.process(n, channels);
    }
}

} // namespace Morvane

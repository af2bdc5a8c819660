/*
 * Sets up a second-order high-pass and band-pass from their designs' defaults with order, cutoff,
 * centre and bandwidth, then keeps the stored parameter sets matched to the stream's rate and
 * reapplies them on each change; a stream reset also sizes both buffers and clears the filter
 * memories.
 */
#include "dsp/HardcoreBass.h"

namespace Morvane {

namespace {

void SetEntry(const Dsp::Filter& filter, Dsp::Params& params, Dsp::ParamId id, double value)
{
    // An id the design does not have gives a negative index and leaves the parameter set
    // unchanged.
    const int index = filter.findParamId(id);
    if (index >= 0) params[index] = value;
}

} // namespace

HardcoreBass::HardcoreBass()
{
    highPassParams = highPass.getDefaultParams();
    SetEntry(highPass, highPassParams, Dsp::kParamOrder, kOrder);
    SetEntry(highPass, highPassParams, Dsp::kParamFrequency, highPassCutoff);
    bandPassParams = bandPass.getDefaultParams();
    SetEntry(bandPass, bandPassParams, Dsp::kParamOrder, kOrder);
    SetEntry(bandPass, bandPassParams, Dsp::kParamFrequency, bandPassCentre);
    SetEntry(bandPass, bandPassParams, Dsp::kParamBandwidthHz, bandPassWidth);
    highPass.setParams(highPassParams);
    bandPass.setParams(bandPassParams);
    ClearMemory();
    EnsureBlockSize(kInitialBlock);
}

void HardcoreBass::SetSampleRate(double rate)
{
    sampleRate = rate;
    // Entry 0 of each parameter set takes the rate; the other entries keep the values set at
    // construction.
    highPassParams[0] = rate;
    bandPassParams[0] = rate;
    highPass.setParams(highPassParams);
    bandPass.setParams(bandPassParams);
}

void HardcoreBass::Reset(double rate, int blockSize)
{
    SetSampleRate(rate);
    EnsureBlockSize(blockSize);
    ClearMemory();
}

void HardcoreBass::EnsureBlockSize(int blockSize)
{
    highBuffer.EnsureSize(blockSize);
    bandBuffer.EnsureSize(blockSize);
}

void HardcoreBass::ClearMemory()
{
    highPass.reset();
    bandPass.reset();
}

} // namespace Morvane

/*
 * Runs three shelves in series, each with its own parameter array kept beside it. Every change
 * writes one entry of an array and then hands the whole array to its filter through setParams. The
 * constructor fills frequencies and orders from the member defaults, SetSampleRate writes slot 0
 * of each array, and the amount setters convert 0 ... 1 through each filter's gain parameter.
 * Process takes one of three routes: a lone frame through the cascades, a fused loop over all
 * three while none glides, or each filter's own process.
 */
#include "dsp/Equalizer.h"

#include "dsp/Pair.h"

#include <algorithm>

namespace Morvane {

namespace {
// All three shelves get this order.
constexpr double kShelfOrder = 2.0;
} // namespace

Equalizer::Equalizer()
{
    lowParams = lowShelf.getDefaultParams();
    bandParams = bandShelf.getDefaultParams();
    highParams = highShelf.getDefaultParams();

    // SetEntry skips an id the design lacks, so the band width is written only where the band
    // shelf has that entry.
    SetEntry(lowShelf, lowParams, Dsp::kParamFrequency, lowFrequency);
    SetEntry(lowShelf, lowParams, Dsp::kParamOrder, kShelfOrder);
    SetEntry(highShelf, highParams, Dsp::kParamFrequency, highFrequency);
    SetEntry(highShelf, highParams, Dsp::kParamOrder, kShelfOrder);
    SetEntry(bandShelf, bandParams, Dsp::kParamFrequency, bandFrequency);
    SetEntry(bandShelf, bandParams, Dsp::kParamBandwidthHz, bandWidth);
    SetEntry(bandShelf, bandParams, Dsp::kParamOrder, kShelfOrder);

    // First settings take effect at once. The gains keep the designs' default
    // until the band parameters first arrive.
    lowShelf.setParams(lowParams);
    bandShelf.setParams(bandParams);
    highShelf.setParams(highParams);
    ClearMemory();
}

void Equalizer::SetEntry(const Dsp::Filter& filter, Dsp::Params& params, Dsp::ParamId id, double value)
{
    const int index = filter.findParamId(id);
    if (index >= 0) params[index] = value;
}

void Equalizer::SetSampleRate(double rate)
{
    sampleRate = rate;
    lowParams[0] = rate;
    bandParams[0] = rate;
    highParams[0] = rate;
    lowShelf.setParams(lowParams);
    bandShelf.setParams(bandParams);
    highShelf.setParams(highParams);
}

void Equalizer::ApplyGain(Dsp::Filter& filter, Dsp::Params& params, double v)
{
    // A design without a gain entry leaves the array and the filter unchanged; the caller has
    // already stored the amount.
    const int index = filter.findParamId(Dsp::kParamGain);
    if (index < 0) return;
    // The 0 ... 1 value is mapped to the gain's native range by the parameter's own info, 0.5
    // giving 0 dB.
    params[index] = filter.getParamInfo(index).toNativeValue(v);
    filter.setParams(params);
}

void Equalizer::SetBassAmount(double v)
{
    bassAmount = v;
    ApplyGain(lowShelf, lowParams, v);
}

void Equalizer::SetMidAmount(double v)
{
    midAmount = v;
    ApplyGain(bandShelf, bandParams, v);
}

void Equalizer::SetHighAmount(double v)
{
    highAmount = v;
    ApplyGain(highShelf, highParams, v);
}

void Equalizer::Reset(double rate, int blockSize)
{
    // Rate first, then block size, then cleared memories, so the stream restarts from zero state
    // at the new coefficients.
    SetSampleRate(rate);
    EnsureBlockSize(blockSize);
    ClearMemory();
}

void Equalizer::ClearMemory()
{
    lowShelf.reset();
    bandShelf.reset();
    highShelf.reset();
}

void Equalizer::Process(StereoBuffer& block, int n)
{
    // An empty or too long block is returned as it came.
    if (FadeSkipsBlock() || n > blockFrames || n <= 0) return;
    // The fused routes run the cascades' present sections directly, so they are only taken when no
    // shelf is gliding.
    const bool steady = !lowShelf.Gliding() && !bandShelf.Gliding() && !highShelf.Gliding();
    if (n == 1 && steady) {
        // A lone frame goes through the shelves' own sections, as the series would.
        Pair x = LoadPair(block.left, block.right, 0);
        x = lowShelf.cascade().ProcessFrame(x);
        x = bandShelf.cascade().ProcessFrame(x);
        x = highShelf.cascade().ProcessFrame(x);
        StorePair(x, block.left, block.right, 0);
        return;
    }
    // Every frame is read before its own output is stored, so the shelves
    // work in place. While none glides, the three run in one loop.
    Dsp::PairedSeries<Dsp::DirectFormI> series;
    // If the series cannot take the three cascades, the block falls back to the filters' own
    // process calls.
    if (steady && series.Append(lowShelf.cascade(), bandShelf.cascade(), highShelf.cascade())) {
        series.Run(block.left, block.right, n);
    } else {
        // Channel pointers in the form process expects; each filter overwrites them in turn.
        double* const channels[2] = {block.left, block.right};
        lowShelf.process(n, channels);
        bandShelf.process(n, channels);
        highShelf.process(n, channels);
    }
}

} // namespace Morvane

/*
 * Sizes the oversampler's buffers and designs its anti-alias filter for a host stream, and frees
 * the buffers on request.
 */
#include "dsp/Oversampler.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Morvane {

void Oversampler::Reset(double rate, int hostBlockSize)
{
    hostRate = rate;
    // Keeps blockSize * factor within int.
    blockSize = std::min(hostBlockSize, std::numeric_limits<int>::max() / factor);
    upBuffer.EnsureSize(OversampledBlockSize());
    blockBuffer.EnsureSize(blockSize);
    filter.Design(0.5 / factor);
    std::fill(std::begin(state), std::end(state), 0.0);
}

void Oversampler::ReleaseBuffers()
{
    upBuffer.Free();
    blockBuffer.Free();
}

} // namespace Morvane

/*
 * Grows a single channel by swapping in a fresh zero-filled array only when size falls short; Free
 * deletes it and resets size but leaves capacity.
 */
#include "dsp/SampleBuffer.h"

#include <algorithm>
#include <memory>

namespace Morvane {

void SampleBuffer::EnsureSize(int n)
{
    if (size >= n) return;
    std::unique_ptr<double[]> grown(new double[static_cast<std::size_t>(n)]);
    std::fill_n(grown.get(), n, 0.0);
    delete[] data;
    data = grown.release();
    capacity = n;
    size = n;
}

void SampleBuffer::Free()
{
    if (!data) return;
    delete[] data;
    data = nullptr;
    size = 0;
}

} // namespace Morvane

/*
 * Reduces the sample rate in place by index remapping. Reduce works out how many frames to keep,
 * reuses or rebuilds a map from each output frame to its source frame, and copies along that map.
 * SetBlockSize sizes the hold buffer and the map together.
 */
#include "dsp/SmpRateConverter.h"

#include "platform/base/Clamp.h"

#include <algorithm>

namespace Morvane {

SmpRateConverter::SmpRateConverter()
{
    SetBlockSize(kInitialHoldFrames);
}

void SmpRateConverter::Reduce(StereoBuffer& block, int n)
{
    if (n > hold.size || n > block.size) return;
    // The kept count m is n times factor, held between 2 and n: n = 8 with factor 0.125 gives 1,
    // which is raised to 2, and the map becomes 0,0,0,0,4,4,4,4.
    int m = SafeToInt(static_cast<double>(n) * factor);
    m = std::clamp(m, 2, std::max(2, n));
    if (m > hold.size) return;
    if (n != mappedFrames || m != mappedKept) MapFrames(n, m);
    double* left = block.left;
    double* right = block.right;
    const int* from = source.data();
    if (backwardInPlace) {
        // Going down from the last frame, each source index is at or before j and has not yet been
        // overwritten.
        for (int j = n - 1; j >= 0; --j) {
            left[j] = left[from[j]];
            right[j] = right[from[j]];
        }
        return;
    }
    // Otherwise some source lies after its output frame, so the block is copied to hold before any
    // frame is overwritten.
    std::copy_n(left, n, hold.left);
    std::copy_n(right, n, hold.right);
    for (int j = 0; j < n; ++j) {
        left[j] = hold.left[from[j]];
        right[j] = hold.right[from[j]];
    }
}

// Kept frame i is input frame (i / m) * n; output frame j holds kept frame
// (j / n) * m, both truncated and capped at the last.
void SmpRateConverter::MapFrames(int n, int m)
{
    const double dn = n;
    const double dm = m;
    backwardInPlace = true;
    for (int j = 0; j < n; ++j) {
        const int kept = std::min(static_cast<int>((j / dn) * dm), m - 1);
        const int k = std::min(static_cast<int>((kept / dm) * dn), n - 1);
        source[static_cast<std::size_t>(j)] = k;
        backwardInPlace = backwardInPlace && k <= j;
    }
    mappedFrames = n;
    mappedKept = m;
}

void SmpRateConverter::SetBlockSize(int n)
{
    hold.EnsureSize(n);
    std::fill_n(hold.left, hold.size, 0.0);
    std::fill_n(hold.right, hold.size, 0.0);
    source.resize(static_cast<std::size_t>(hold.size));
    mappedFrames = 0;
}

void SmpRateConverter::SetFactor(double v)
{
    const double c = ClampUnit(v);
    factor = c * c * c;
}

} // namespace Morvane

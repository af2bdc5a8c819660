#include "dsp/SmpRateConverter.h"

#include "platform/base/Clamp.h"

#include <algorithm>

namespace Morvane {

SmpRateConverter::SmpRateConverter()
{
    hold.EnsureSize(kInitialHoldFrames);
}

void SmpRateConverter::Process(StereoBuffer& block, int n)
{
    if (bypass || factor == 1.0) return;
    if (n <= 0 || n > hold.size || n > block.size) return;
    int m = SafeToInt(static_cast<double>(n) * factor);
    m = std::clamp(m, 2, std::max(2, n));
    if (m > hold.size) return;
    const double dn = n;
    const double dm = m;
    for (int i = 0; i < m; ++i) {
        const int k = std::min(static_cast<int>((i / dm) * dn), n - 1);
        hold.left[i] = block.left[k];
        hold.right[i] = block.right[k];
    }
    for (int j = 0; j < n; ++j) {
        const int k = std::min(static_cast<int>((j / dn) * dm), m - 1);
        block.left[j] = hold.left[k];
        block.right[j] = hold.right[k];
    }
}

void SmpRateConverter::SetBlockSize(int n)
{
    hold.EnsureSize(n);
    std::fill_n(hold.left, hold.size, 0.0);
    std::fill_n(hold.right, hold.size, 0.0);
}

void SmpRateConverter::SetFactor(double v)
{
    const double c = ClampUnit(v);
    factor = c * c * c;
}

} // namespace Morvane

#include "dsp/CosineBatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Morvane {

namespace {

// The library's cosine changes its path at about 0.855, pi/2 - 0.126, pi/2,
// pi/2 + 0.126 and 2.426 over 0 ... pi. The range of an angle is read from
// a table of 32 bins over 0 ... pi; a bin that holds an edge goes to one
// side, which costs a missed branch now and then, never a wrong value.
constexpr int kBins = 32;
constexpr unsigned char kRangeOfBin[kBins + 1] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5,
};

int RangeOf(double angle)
{
    // Without a branch; NaN reads bin 0.
    const double bin = std::max(0.0, std::min(angle * (kBins / std::numbers::pi), static_cast<double>(kBins)));
    return kRangeOfBin[static_cast<int>(bin)];
}

} // namespace

void CosineBatch::Compute(int n)
{
    if (n <= 0 || n > kFrames) return;
    // The distinct angles: the lanes of a frame that repeats the previous
    // one point where that frame's point.
    int count = 0;
    int at0 = 0;
    int at1 = 0;
    Pair previous = Both(std::numeric_limits<double>::quiet_NaN()); // the first frame is new
    for (int k = 0; k < n; ++k) {
        const Pair a = angle[k];
        const PairMask changed = a != previous;
        const bool fresh = (changed[0] | changed[1]) != 0;
        const int stereo = a[0] != a[1];
        previous = a;
        distinct[count] = a[0];
        distinct[count + stereo] = a[1];
        at0 = fresh ? count : at0;
        at1 = fresh ? count + stereo : at1;
        slot[2 * k] = at0;
        slot[2 * k + 1] = at1;
        count += fresh ? 1 + stereo : 0;
    }

    // Places grouped by range: the sizes of the six ranges, one byte each in
    // one word, give each range's first place by a byte-wise prefix sum.
    std::uint8_t range[kLanes];
    std::uint64_t sizes = 0;
    for (int i = 0; i < count; ++i) {
        range[i] = static_cast<std::uint8_t>(RangeOf(distinct[i]));
        sizes += std::uint64_t{1} << (8 * range[i]);
    }
    std::uint64_t next = (sizes << 8) * 0x0101010101010101u;
    for (int i = 0; i < count; ++i) {
        const int shift = 8 * range[i];
        place[i] = static_cast<int>((next >> shift) & 0xFF);
        next += std::uint64_t{1} << shift;
        grouped[place[i]] = distinct[i];
    }

    for (int i = 0; i < count; ++i) grouped[i] = std::cos(grouped[i]);
}

} // namespace Morvane

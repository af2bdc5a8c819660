/*
 * Owns or borrows a block's two channel arrays. EnsureSize swaps in a zeroed pair when the buffer
 * is too short, and Free deletes only owned arrays. TakeFrom moves the arrays and leaves the
 * source empty and owning.
 */
#include "dsp/StereoBuffer.h"

#include <algorithm>
#include <memory>

namespace Morvane {

void StereoBuffer::EnsureSize(int n)
{
    if (size >= n) return;
    std::unique_ptr<double[]> l(new double[static_cast<std::size_t>(n)]);
    std::unique_ptr<double[]> r(new double[static_cast<std::size_t>(n)]);
    std::fill_n(l.get(), n, 0.0);
    std::fill_n(r.get(), n, 0.0);
    // Both new arrays exist before Free, so a failing allocation leaves the buffer as it was; a
    // former view becomes owning.
    Free();
    left = l.release();
    right = r.release();
    owning = true;
    capacity = n;
    size = n;
}

void StereoBuffer::Free()
{
    if (owning) {
        delete[] left;
        delete[] right;
    }
    left = nullptr;
    right = nullptr;
    size = 0;
    owning = true;
}

void StereoBuffer::TakeFrom(StereoBuffer& other) noexcept
{
    left = other.left;
    right = other.right;
    size = other.size;
    capacity = other.capacity;
    owning = other.owning;
    other.left = nullptr;
    other.right = nullptr;
    other.size = 0;
    other.owning = true;
}

} // namespace Morvane

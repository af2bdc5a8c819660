/*
 * Every point is its own atomic double, so one thread can store a trace while another draws it.
 * Relaxed order means a reader may see some points old and some new.
 */
#include "editor/curve/PreviewTrace.h"

namespace Morvane {

// Out-of-range sizes are pinned, so 200 becomes 128 and -5 becomes 0.
PreviewTrace::PreviewTrace(int size) : mSize(size < 0 ? 0 : (size > kCapacity ? kCapacity : size)) {}

double PreviewTrace::Point(int i) const
{
    return i >= 0 && i < mSize ? mPoints[i].load(std::memory_order_relaxed) : 0.0;
}

void PreviewTrace::Store(const double* values)
{
    for (int i = 0; i < mSize; ++i) mPoints[i].store(values[i], std::memory_order_relaxed);
}

void PreviewTrace::Fill(double value)
{
    for (int i = 0; i < mSize; ++i) mPoints[i].store(value, std::memory_order_relaxed);
}

} // namespace Morvane

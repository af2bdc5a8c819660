/*
 * Fixed-size ring that the audio thread fills with decimated, lightly smoothed scope points and
 * the display reads by slot. Feed picks frames by a running sample counter and a step from
 * DecimationStep, then Write stores each point at the write index, wrapping at the point count set
 * by Reset. Every slot field and both indices are separate atomics read and written whole, so a
 * reader can see a point that is partly from one write and partly from the next, but never a torn
 * value.
 */
#include "editor/scope/ScopeRing.h"

#include "platform/base/Clamp.h"

#include <cmath>

namespace Morvane {

namespace {

// The mean of frame i and the next one when the block has it.
double Smoothed(const double* x, int i, int n)
{
    // The last frame of a block has no successor here and is used alone; for n = 64, i = 63
    // returns x[63].
    return i + 1 < n ? (x[i] + x[i + 1]) * 0.5 : x[i];
}

} // namespace

ScopeRing::ScopeRing() : slots(std::make_unique<Slot[]>(kCapacity)) {}

void ScopeRing::Reset(std::uint16_t count)
{
    // While the count is 0, Write returns at once, so the slots are cleared without any point
    // landing in them.
    pointCount.store(0, std::memory_order_relaxed);
    for (std::uint16_t i = 0; i < kCapacity; ++i) {
        Slot& s = slots[i];
        s.inputLeft.store(0.0, std::memory_order_relaxed);
        s.inputRight.store(0.0, std::memory_order_relaxed);
        s.outputLeft.store(0.0, std::memory_order_relaxed);
        s.outputRight.store(0.0, std::memory_order_relaxed);
        s.gap.store(false, std::memory_order_relaxed);
    }
    writeIndex.store(0, std::memory_order_relaxed);
    // A count above the capacity is held at 1024; a count of 0 leaves the ring silent.
    pointCount.store(count < kCapacity ? count : kCapacity, std::memory_order_relaxed);
}

ScopePoint ScopeRing::Point(int i) const
{
    const int count = PointCount();
    // An index outside the current count returns a zero, non-gap point.
    if (i < 0 || i >= count) return ScopePoint{};
    const Slot& s = slots[static_cast<std::size_t>(i)];
    return ScopePoint{s.inputLeft.load(std::memory_order_relaxed), s.inputRight.load(std::memory_order_relaxed),
                      s.outputLeft.load(std::memory_order_relaxed), s.outputRight.load(std::memory_order_relaxed),
                      s.gap.load(std::memory_order_relaxed)};
}

std::uint32_t ScopeRing::DecimationStep(double zoomPercent, double sampleRate)
{
    constexpr double kMaxSpan = 4294967295.0;
    const double zoom = std::isfinite(zoomPercent) ? Clamp(zoomPercent, kMinZoom, kMaxZoom) : kDefaultZoom;
    // The span is frames per zoomed second: at 100 % and 44100 Hz it is 44100, giving 44100 / 520
    // = 84 frames per point; at 500 % it is 8820, giving 16.
    const double span = std::trunc(Clamp(1.0 / (zoom / 100.0) * sampleRate, 0.0, kMaxSpan));
    const std::uint32_t step = static_cast<std::uint32_t>(span) / kPoints;
    return step < 1 ? 1 : step;
}

void ScopeRing::Write(const ScopePoint& point)
{
    const std::uint16_t count = PointCount();
    if (count == 0) return;
    // The modulo keeps the index within the count even if the count shrank since the index was
    // stored.
    const std::uint16_t index = WriteIndex() % count;
    Slot& s = slots[index];
    s.inputLeft.store(point.inputLeft, std::memory_order_relaxed);
    s.inputRight.store(point.inputRight, std::memory_order_relaxed);
    s.outputLeft.store(point.outputLeft, std::memory_order_relaxed);
    s.outputRight.store(point.outputRight, std::memory_order_relaxed);
    s.gap.store(point.gap, std::memory_order_relaxed);
    // Wraps to 0 after the last slot: with 520 points, index 519 moves on to 0.
    writeIndex.store(static_cast<std::uint16_t>((index + 1) % count), std::memory_order_relaxed);
}

void ScopeRing::Feed(const double* dryLeft, const double* dryRight, const double* outLeft, const double* outRight,
                     int n, std::uint32_t step, bool frozen)
{
    if (step < 1) step = 1;
    for (int i = 0; i < n; ++i, ++sampleCounter) {
        // The counter runs across blocks, so the step spacing continues from one block to the
        // next, and it still advances while frozen.
        if (sampleCounter % step != 0 || frozen) continue;
        Write(ScopePoint{Smoothed(dryLeft, i, n), Smoothed(dryRight, i, n), Smoothed(outLeft, i, n),
                         Smoothed(outRight, i, n), false});
    }
}

} // namespace Morvane

/*
 * Keeps a fixed-size ring of scope points fed from audio blocks, storing one smoothed point every
 * step samples. Reset sizes the ring and must run before anything is stored, because Write ignores
 * points while the count is zero.
 */
#include "plugin/ScopeRing.h"

#include "dsp/Clamp.h"

#include <cmath>

namespace Morvane {

namespace {

// The mean of frame i and the next one when the block has it.
double Smoothed(const double* x, int i, int n)
{
    return i + 1 < n ? (x[i] + x[i + 1]) * 0.5 : x[i];
}

} // namespace

ScopeRing::ScopeRing()
{
    points.reserve(1024);
}

void ScopeRing::Reset(std::uint16_t count)
{
    points.clear();
    points.resize(count);
    pointCount = count;
    writeIndex = 0;
}

std::uint32_t ScopeRing::DecimationStep(double zoomPercent, double sampleRate)
{
    constexpr double kMaxSpan = 4294967295.0;
    const double zoom = std::isfinite(zoomPercent) ? Clamp(zoomPercent, kMinZoom, kMaxZoom) : kDefaultZoom;
    // The span is the number of samples shown across the scope: at zoom 100 it is one second
    // (48000 at 48 kHz), and a larger zoom shortens it. The step divides the span by kPoints and
    // is at least 1.
    const double span = std::trunc(Clamp(1.0 / (zoom / 100.0) * sampleRate, 0.0, kMaxSpan));
    const std::uint32_t step = static_cast<std::uint32_t>(span) / kPoints;
    return step < 1 ? 1 : step;
}

void ScopeRing::Write(const ScopePoint& point)
{
    if (pointCount == 0) return;
    points[writeIndex % pointCount] = point;
    writeIndex = static_cast<std::uint16_t>((writeIndex + 1) % pointCount);
}

void ScopeRing::Feed(const double* dryLeft, const double* dryRight, const double* outLeft, const double* outRight,
                     int n, std::uint32_t step, bool frozen)
{
    if (step < 1) step = 1;
    for (int i = 0; i < n; ++i, ++sampleCounter) {
        // sampleCounter keeps running across blocks and while frozen, so the decimation phase
        // stays continuous and freezing only stops the writes.
        if (sampleCounter % step != 0 || frozen) continue;
        Write(ScopePoint{Smoothed(dryLeft, i, n), Smoothed(dryRight, i, n), Smoothed(outLeft, i, n),
                         Smoothed(outRight, i, n), false});
    }
}

} // namespace Morvane

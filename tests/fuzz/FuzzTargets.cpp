/*
 * Fuzz bodies for the curve-text parser and the WAV reader. Each returns 0 and calls abort when a
 * property breaks, so only a crash or an abort marks a failing input.
 */
#include "FuzzTargets.h"

#include "dsp/CurveText.h"
#include "dsp/WavFile.h"
#include "platform/base/Resampler.h"

#include <cmath>
#include <cstdlib>
#include <vector>

int FuzzCurveText(const std::uint8_t* data, std::size_t size)
{
    double out[512];
    const char* text = reinterpret_cast<const char*>(data);
    if (Morvane::ParseCurveText(text, size, out)) {
        for (double v : out)
            if (!std::isfinite(v)) std::abort();
    }
    // Feeding in two pieces must agree with feeding it whole.
    Morvane::CurveTextParser split;
    // For size 5 the split feeds bytes 0-1 and then 2-4. For size 0 or 1 the first piece is empty.
    split.Feed(text, size / 2);
    split.Feed(text + size / 2, size - size / 2);
    Morvane::CurveTextParser whole;
    whole.Feed(text, size);
    if (split.Finish() != whole.Finish() || split.count() != whole.count()) std::abort();
    return 0;
}

int FuzzWavFile(const std::uint8_t* data, std::size_t size)
{
    Morvane::WavFile wav;
    if (!wav.ReadFromBytes(data, size) || wav.frames.empty()) return 0;
    std::vector<double> frames;
    // Non-finite samples become 0, so only finite values reach the resampler.
    for (double v : wav.frames) frames.push_back(std::isfinite(v) ? v : 0.0);
    double points[516];
    Morvane::Resampler::Process(frames.data(), static_cast<int>(frames.size()), points, 512);
    return 0;
}

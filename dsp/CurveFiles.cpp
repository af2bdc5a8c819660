/*
 * Reads and writes curve files with no distortion unit involved. The CSV reader streams the file
 * in 64 KiB pieces through a CurveTextParser and copies its values out only after Finish succeeds.
 * The WAV reader normalises the frames, copies or resamples them into a scratch buffer, normalises
 * again and checks every point before it writes to out. Each writer first turns the curve into
 * text or a WavFile, then writes that out.
 */
#include "dsp/CurveFiles.h"

#include "dsp/CurveText.h"
#include "dsp/DistortionDataProvider.h"
#include "dsp/WavFile.h"
#include "platform/base/FileIo.h"
#include "platform/base/Resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Morvane {

namespace {

constexpr std::size_t kCsvPiece = 64 * 1024;

// Scales to a peak of 1; false when the values cannot become a usable curve
// (a non-finite value, or a peak so small that its reciprocal overflows).
bool NormalizeFrames(std::vector<double>& frames)
{
    double peak = 0.0;
    for (double v : frames) {
        if (!std::isfinite(v)) return false;
        peak = std::max(peak, std::fabs(v));
    }
    // An all-zero curve is left as it is and still counts as usable.
    if (peak == 0.0) return true;
    const double scale = 1.0 / peak;
    // A peak as small as 1e-310 gives 1e310, which is past the largest double and so infinite.
    if (!std::isfinite(scale)) return false;
    for (double& v : frames) v *= scale;
    return true;
}

} // namespace

bool ReadCsvCurve(const char* path, double* out)
{
    if (!out) return false;
    CurveTextParser parser;
    const bool read = ReadRegularFileInPieces(
        path, kCsvPiece, kLargestTextFile, [&](const char* data, std::size_t size) { return parser.Feed(data, size); });
    if (!read || !parser.Finish()) return false;
    // Finish only succeeds once the default wanted count of kMaxValues is reached, so all 512
    // values are filled.
    std::copy_n(parser.values(), CurveTextParser::kMaxValues, out);
    return true;
}

bool ReadWavCurve(const char* path, double* out, int length)
{
    if (!path || !out || length < 1) return false;
    WavFile wav;
    wav.path = path;
    if (!wav.Read() || wav.frames.empty() || !NormalizeFrames(wav.frames)) return false;

    std::vector<double> points(static_cast<std::size_t>(length) + 4);
    if (static_cast<int>(wav.frames.size()) == length)
        std::copy(wav.frames.begin(), wav.frames.end(), points.begin());
    else
        Resampler::Process(wav.frames.data(), static_cast<int>(wav.frames.size()), points.data(), length);
    // Resampling can move the peak away from 1, so the points are scaled again.
    NormalizePeak(points.data(), length, 1.0);
    // Every point is checked before out is written, so a failure leaves out as it was.
    for (int i = 0; i < length; ++i)
        if (!std::isfinite(points[static_cast<std::size_t>(i)])) return false;
    std::copy_n(points.begin(), length, out);
    return true;
}

bool WriteCsvCurve(const char* path, const double* points, int length)
{
    // A null points returns false without touching the file.
    return points && WriteFileAtomically(path, FormatCurveText(points, length));
}

bool WriteWavCurve(const char* path, const double* points, int length)
{
    if (!path || !points) return false;
    WavFile wav;
    wav.path = path;
    wav.bytesPerSample = 4;
    wav.formatTag = WavFile::kIeeeFloat;
    wav.sampleRate = 44100.0;
    wav.SetMonoData(points, length);
    return wav.Write();
}

bool WriteCArrayCurve(const char* path, const double* points, int length, const std::string& name)
{
    return points && WriteFileAtomically(path, FormatCurveCArray(points, length, name));
}

} // namespace Morvane

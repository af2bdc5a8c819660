// Curve text and curve files of the distortion unit's current curve.
#include "dsp/Distortion.h"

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

void SetPoints(DistortionCurve& curve, const double* values)
{
    std::copy_n(values, std::min<int>(curve.length, CurveTextParser::kMaxValues), curve.points.data);
}

// Scales to a peak of 1; false when the values cannot become a usable curve
// (a non-finite value, or a peak so small that its reciprocal overflows).
bool NormalizeFrames(std::vector<double>& frames)
{
    double peak = 0.0;
    for (double v : frames) {
        if (!std::isfinite(v)) return false;
        peak = std::max(peak, std::fabs(v));
    }
    if (peak == 0.0) return true;
    const double scale = 1.0 / peak;
    if (!std::isfinite(scale)) return false;
    for (double& v : frames) v *= scale;
    return true;
}

} // namespace

std::string Distortion::CurveToText() const
{
    if (!currentCurve) return {};
    return FormatCurveText(currentCurve->points.data, currentCurve->length);
}

bool Distortion::CurveFromText(const char* text)
{
    if (!currentCurve || !text || currentCurve->length != CurveTextParser::kMaxValues) return false;
    double values[CurveTextParser::kMaxValues];
    if (!ParseCurveText(text, std::char_traits<char>::length(text), values)) return false;
    SetPoints(*currentCurve, values);
    return true;
}

bool Distortion::ImportCsvFile(const char* path)
{
    if (!currentCurve || currentCurve->length != CurveTextParser::kMaxValues) return false;
    CurveTextParser parser;
    const bool read = ReadRegularFileInPieces(path, kCsvPiece, [&](const char* data, std::size_t size) {
        return parser.Feed(data, size);
    });
    if (!read || !parser.Finish()) return false;
    SetPoints(*currentCurve, parser.values());
    return true;
}

bool Distortion::ExportCsvFile(const char* path) const
{
    if (!currentCurve) return false;
    return WriteFileAtomically(path, CurveToText());
}

bool Distortion::ExportCArrayFile(const char* path) const
{
    if (!currentCurve) return false;
    return WriteFileAtomically(path, FormatCurveCArray(currentCurve->points.data, currentCurve->length,
                                                       currentCurve->name));
}

bool Distortion::ImportWavFile(const char* path)
{
    if (!currentCurve || !path) return false;
    WavFile wav;
    wav.path = path;
    if (!wav.Read() || wav.frames.empty() || !NormalizeFrames(wav.frames)) return false;

    const int length = currentCurve->length;
    std::vector<double> points(static_cast<std::size_t>(length) + 4);
    if (static_cast<int>(wav.frames.size()) == length)
        std::copy(wav.frames.begin(), wav.frames.end(), points.begin());
    else
        Resampler::Process(wav.frames.data(), static_cast<int>(wav.frames.size()), points.data(), length);
    NormalizePeak(points.data(), length, 1.0);
    for (int i = 0; i < length; ++i)
        if (!std::isfinite(points[static_cast<std::size_t>(i)])) return false;
    std::copy_n(points.begin(), length, currentCurve->points.data);
    return true;
}

bool Distortion::ExportWavFile(const char* path) const
{
    if (!currentCurve || !path) return false;
    WavFile wav;
    wav.path = path;
    wav.bytesPerSample = 4;
    wav.formatTag = WavFile::kIeeeFloat;
    wav.sampleRate = 44100.0;
    wav.SetMonoData(currentCurve->points.data, currentCurve->length);
    return wav.Write();
}

} // namespace Morvane

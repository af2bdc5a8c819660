// Curve text and curve files of the distortion unit's current curve.
#include "dsp/Distortion.h"

#include "dsp/CurveFiles.h"
#include "dsp/CurveText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Morvane {

namespace {

// Copies at most kMaxValues values into the curve's points; every caller has already required
// length == kMaxValues, so the whole curve is replaced.
void SetPoints(DistortionCurve& curve, const double* values)
{
    std::copy_n(values, std::min<int>(curve.length, CurveTextParser::kMaxValues), curve.points.data);
}

} // namespace

std::string Distortion::CurveToText() const
{
    if (!currentCurve) return {};
    return FormatCurveText(currentCurve->points.data, currentCurve->length);
}

bool Distortion::CurveFromText(const char* text)
{
    // Text is accepted only for a curve of exactly kMaxValues points; no curve or a null text
    // returns false and leaves the curve untouched.
    if (!currentCurve || !text || currentCurve->length != CurveTextParser::kMaxValues) return false;
    double values[CurveTextParser::kMaxValues];
    // Parsing into a local buffer first means a text that fails to parse leaves the current points
    // as they were.
    if (!ParseCurveText(text, std::char_traits<char>::length(text), values)) return false;
    SetPoints(*currentCurve, values);
    return true;
}

bool Distortion::ImportCsvFile(const char* path)
{
    if (!currentCurve || currentCurve->length != CurveTextParser::kMaxValues) return false;
    double values[CurveTextParser::kMaxValues];
    // As with text, the whole file is read before any point of the curve changes.
    if (!ReadCsvCurve(path, values)) return false;
    SetPoints(*currentCurve, values);
    return true;
}

bool Distortion::ExportCsvFile(const char* path) const
{
    return currentCurve && WriteCsvCurve(path, currentCurve->points.data, currentCurve->length);
}

bool Distortion::ExportCArrayFile(const char* path) const
{
    return currentCurve && WriteCArrayCurve(path, currentCurve->points.data, currentCurve->length, currentCurve->name);
}

bool Distortion::ImportWavFile(const char* path)
{
    if (!currentCurve) return false;
    // Unlike text and CSV, any curve length is read here; the points land in a buffer of that
    // length and reach the curve only when the read succeeds.
    std::vector<double> points(currentCurve->length);
    if (!ReadWavCurve(path, points.data(), currentCurve->length)) return false;
    std::copy(points.begin(), points.end(), currentCurve->points.data);
    return true;
}

bool Distortion::ExportWavFile(const char* path) const
{
    return currentCurve && WriteWavCurve(path, currentCurve->points.data, currentCurve->length);
}

} // namespace Morvane

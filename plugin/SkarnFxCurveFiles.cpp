// Curve files from the curve editor. A file is read and parsed without the
// plug-in mutex; both chains then take the result at once under it. An
// export copies the curve under the mutex and writes without it. So a slow
// or hostile file never holds up the audio thread.
#include "plugin/SkarnFx.h"

#include "dsp/CurveFiles.h"
#include "dsp/CurveText.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kCurveLength = Morvane::CurveTextParser::kMaxValues;

// The extension test is a case-sensitive search anywhere in the path, not a
// test of its end: "curve.csv.bak" passes as CSV.
bool ContainsAny(const std::string& path, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions)
        if (path.find(extension) != std::string::npos) return true;
    return false;
}

} // namespace

struct SkarnFx::CurveCopy {
    double points[kCurveLength];
    int length = 0;
    std::string name;
};

void SkarnFx::ImportCurveCsv(const std::string& path)
{
    if (!ContainsAny(path, {".csv", ".CSV"})) return;
    double curve[kCurveLength];
    TakeImportedCurve(path, Morvane::ReadCsvCurve(path.c_str(), curve) ? curve : nullptr);
}

void SkarnFx::ImportCurveWav(const std::string& path)
{
    if (!ContainsAny(path, {".wav", ".WAV"})) return;
    double curve[kCurveLength];
    TakeImportedCurve(path, Morvane::ReadWavCurve(path.c_str(), curve, kCurveLength) ? curve : nullptr);
}

void SkarnFx::ExportCurveCsv(const std::string& path)
{
    if (!ContainsAny(path, {".csv", ".CSV"})) return;
    CurveCopy copy;
    if (CopyCurveForExport(path, copy)) Morvane::WriteCsvCurve(path.c_str(), copy.points, copy.length);
}

void SkarnFx::ExportCurveWav(const std::string& path)
{
    if (!ContainsAny(path, {".wav", ".WAV"})) return;
    CurveCopy copy;
    if (CopyCurveForExport(path, copy)) Morvane::WriteWavCurve(path.c_str(), copy.points, copy.length);
}

void SkarnFx::ExportCurveCArray(const std::string& path)
{
    if (!ContainsAny(path, {".h", ".H", ".c", ".C"})) return;
    CurveCopy copy;
    if (CopyCurveForExport(path, copy)) Morvane::WriteCArrayCurve(path.c_str(), copy.points, copy.length, copy.name);
}

void SkarnFx::TakeImportedCurve(const std::string& path, const double* curve)
{
    IMutexLock lock(Mutex());
    configuration.SetLastCurveFile(path);
    Morvane::DistortionCurve* current = distortion.preview.distortion.currentCurve;
    if (!curve || !current || current->length != kCurveLength) return;
    std::copy_n(curve, kCurveLength, current->points.data);
    distortion.CopyPreviewCurveToAudio();
    RefreshCurveDisplay();
}

bool SkarnFx::CopyCurveForExport(const std::string& path, CurveCopy& copy)
{
    IMutexLock lock(Mutex());
    configuration.SetLastCurveFile(path);
    const Morvane::DistortionCurve* current = distortion.preview.distortion.currentCurve;
    if (!current) return false;
    copy.length = std::min<int>(current->length, kCurveLength);
    std::copy_n(current->points.data, copy.length, copy.points);
    copy.name = current->name;
    return true;
}

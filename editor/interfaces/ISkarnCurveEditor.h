#pragma once

#include <string>

namespace Morvane {

// Editing the distortion curve: curve actions, curve files and the drawn curve.
// A path is a full file path of up to 1023 characters.
class ISkarnCurveEditor {
public:
    // k 0 ... 7; deferred to the audio thread while it processes.
    virtual void RunCurveAction(int k) = 0;
    virtual std::string LastCurveFileName() const = 0;
    virtual void ImportCurveCsv(const std::string& path) = 0;
    virtual void ImportCurveWav(const std::string& path) = 0;
    virtual void ExportCurveCsv(const std::string& path) = 0;
    virtual void ExportCurveWav(const std::string& path) = 0;
    virtual void ExportCurveCArray(const std::string& path) = 0;
    // The draw area's columns become the current curve.
    virtual void ApplyDrawnCurve() = 0;
    // True while the host is active and processing: edits then wait for the
    // audio thread.
    virtual bool IsProcessing() const = 0;
    virtual ~ISkarnCurveEditor() {}
};

} // namespace Morvane

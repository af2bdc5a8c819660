/*
 * Fakes for the editor shell tests: a plug-in that keeps state tests can set and read back, and a
 * file controller that logs each command together with its path.
 */
#pragma once

#include "FakeControllers.h"

#include <string>
#include <vector>

namespace Morvane::Testing {

// A plug-in whose running values follow the parameters set from the editor,
// with output peaks and peak resets that tests set and read.
class StatefulPlugin : public FakePlugin {
public:
    // The base class still records every call; only ids 0 to 62 are also stored, so other ids show
    // up in parameterSets but read back as 0 from RunningValue.
    void SetParameterFromEditor(int id, double v) override
    {
        FakePlugin::SetParameterFromEditor(id, v);
        if (id >= 0 && id < kValues) values[id] = v;
    }
    double RunningValue(int id) const override { return id >= 0 && id < kValues ? values[id] : 0.0; }
    double PeakLeft() const override { return peakLeft; }
    double PeakRight() const override { return peakRight; }
    // A reset request is only counted and leaves the peaks as they were set; ClearPeaks is what
    // zeroes them.
    void RequestPeakReset() override { ++peakResetRequests; }
    void ClearPeaks() override
    {
        ++peakClears;
        peakLeft = peakRight = 0.0;
    }
    double SampleRate() const override { return sampleRate; }
    double HostTempo() const override { return tempo; }

    static constexpr int kValues = 63;
    double values[kValues] = {};
    double peakLeft = 0.0;
    double peakRight = 0.0;
    int peakResetRequests = 0;
    int peakClears = 0;
    double sampleRate = 44100.0;
    double tempo = 120.0;
};

// Records which file command a path reached.
class RecordingFiles : public ISkarnFileController {
public:
    std::string LastProgramFileName() const override { return ""; }
    void SaveProgramFile(const std::string& path) override { calls.push_back("save " + path); }
    void LoadProgramFile(const std::string& path) override { calls.push_back("load " + path); }
    // The fxp commands are logged like the others but always report failure.
    bool SaveFxpFile(const std::string& path) override
    {
        calls.push_back("save fxp " + path);
        return false;
    }
    bool LoadFxpFile(const std::string& path) override
    {
        calls.push_back("load fxp " + path);
        return false;
    }

    std::vector<std::string> calls;
};

} // namespace Morvane::Testing

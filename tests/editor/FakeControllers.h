/*
 * Fakes that stand in for the editor's controller interfaces. Each call a test wants to see is
 * appended to a public vector or counter, and each answer comes from a public field the test sets
 * first. FakePlugin keeps a list of program names and a current index, and its recall and rename
 * calls change both. FakePresetNames reads that same FakePlugin by reference, so the plugin must
 * outlive it, and its display name follows every recall or rename.
 */
#pragma once

#include "editor/ControllerInterfaces.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Morvane::Testing {

// Records what the curve editor controls ask of the plug-in.
class FakeCurveEditor : public ISkarnCurveEditor {
public:
    // Action numbers are kept in call order, duplicates included; the WAV and C-array calls are
    // accepted and dropped.
    void RunCurveAction(int k) override { actions.push_back(k); }
    std::string LastCurveFileName() const override { return lastCurveFile; }
    void ImportCurveCsv(const std::string& path) override { imports.push_back(path); }
    void ImportCurveWav(const std::string&) override {}
    void ExportCurveCsv(const std::string& path) override { exports.push_back(path); }
    void ExportCurveWav(const std::string&) override {}
    void ExportCurveCArray(const std::string&) override {}
    void ApplyDrawnCurve() override { ++applied; }
    bool IsProcessing() const override { return processing; }

    std::vector<int> actions;
    std::vector<std::string> imports;
    std::vector<std::string> exports;
    std::string lastCurveFile;
    int applied = 0;
    bool processing = false;
};

// The long type names are fixed; the short names and indexes are fields a test changes to see the
// editor follow them.
class FakeFilters : public IFilterDataProvider {
public:
    std::string Filter1TypeName() const override { return "long 1"; }
    std::string Filter2TypeName() const override { return "long 2"; }
    std::string Filter1TypeShortName() const override { return shortName1; }
    std::string Filter2TypeShortName() const override { return shortName2; }
    int Filter1TypeIndex() const override { return index1; }
    int Filter2TypeIndex() const override { return index2; }

    std::string shortName1 = "LP12";
    std::string shortName2 = "HP24";
    int index1 = 0;
    int index2 = 4;
};

class FakeDistortionData : public ISkarnDataProvider {
public:
    int CurrentDistortionType() const override { return type; }
    int type = 0;
};

// Programs by name; recalls, renames and host notices are recorded.
class FakePlugin : public ISkarnPlugin {
public:
    void SetParameterFromEditor(int id, double v) override { parameterSets.push_back({id, v}); }
    double RunningValue(int) const override { return 0.0; }
    // The program count is the size of names, so an empty list means no program can be named or
    // recalled.
    int PresetCount() const override { return static_cast<int>(names.size()); }
    int CurrentPresetIndex() const override { return current; }
    std::string PresetName(int index) const override
    {
        return index >= 0 && index < PresetCount() ? names[static_cast<std::size_t>(index)] : std::string();
    }
    // An index outside 0..count-1 returns false and leaves recalls and current untouched; a valid
    // index is recorded even when it is already current.
    bool RecallPreset(int index) override
    {
        if (index < 0 || index >= PresetCount()) return false;
        recalls.push_back(index);
        current = index;
        return true;
    }
    // A null name is recorded as an empty string; the current program is renamed only when the
    // name is non-empty and current lies inside names.
    void ModifyCurrentPreset(const char* name) override
    {
        modified.push_back(name ? name : "");
        if (name && *name && current >= 0 && current < PresetCount()) names[static_cast<std::size_t>(current)] = name;
    }
    void NotifyHostProgramChanged() override { ++programNotices; }
    void SendAllParametersToHost() override { ++parameterSends; }
    double PeakLeft() const override { return 0.0; }
    double PeakRight() const override { return 0.0; }
    void RequestPeakReset() override {}
    void ClearPeaks() override {}
    double SampleRate() const override { return 44100.0; }
    double HostTempo() const override { return 120.0; }

    struct ParameterSet {
        int id;
        double value;
    };
    std::vector<std::string> names;
    int current = 0;
    std::vector<ParameterSet> parameterSets;
    std::vector<int> recalls;
    std::vector<std::string> modified;
    int programNotices = 0;
    int parameterSends = 0;
};

class FakePresetNames : public IPlugPresetProvider {
public:
    explicit FakePresetNames(const FakePlugin& plugin) : mPlugin(plugin) {}
    // Puts a two-digit, one-based number before the name: current 0 with names {"Warm"} gives "01:
    // Warm", and with no names the name part is empty, giving "01: ".
    std::string CurrentPresetDisplayName() const override
    {
        char number[16];
        std::snprintf(number, sizeof number, "%02d: ", mPlugin.CurrentPresetIndex() + 1);
        return number + mPlugin.PresetName(mPlugin.CurrentPresetIndex());
    }

private:
    const FakePlugin& mPlugin;
};

} // namespace Morvane::Testing

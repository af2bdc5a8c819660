#pragma once

#include "editor/interfaces/ISkarnPlugin.h"
#include "platform/igraphics/IGraphicsHost.h"

#include <cstddef>
#include <string>

class SkarnFx;

// The plug-in as the editor's controls see it besides the seven controllers:
// the framework's parameter and program operations, the output peaks and the
// host's stream. One per instance, living as long as it.
class SkarnFxEditorBridge : public IGraphicsHost, public Morvane::ISkarnPlugin {
public:
    explicit SkarnFxEditorBridge(SkarnFx& plugin) : fx(plugin) {}
    SkarnFxEditorBridge(const SkarnFxEditorBridge&) = delete;
    SkarnFxEditorBridge& operator=(const SkarnFxEditorBridge&) = delete;

    // Parameters (both interfaces).
    void SetParameterFromEditor(int id, double normalizedValue) override;
    void BeginInformHostOfParamChange(int id) override;
    void EndInformHostOfParamChange(int id) override;
    double GetParamNormalized(int id) const override;
    double ParamToNormalized(int id, double value) const override;
    bool GetParamDisplayText(int id, char* buf, std::size_t size) const override;
    void GetParamLabel(int id, char* buf, std::size_t size) const override;
    double RunningValue(int id) const override;

    // Programs.
    int PresetCount() const override;
    int CurrentPresetIndex() const override;
    std::string PresetName(int index) const override;
    bool RecallPreset(int index) override;
    void ModifyCurrentPreset(const char* name) override;
    void NotifyHostProgramChanged() override;
    void SendAllParametersToHost() override;

    // Peaks and host.
    double PeakLeft() const override;
    double PeakRight() const override;
    void RequestPeakReset() override;
    void ClearPeaks() override;
    double SampleRate() const override;
    double HostTempo() const override;

private:
    SkarnFx& fx;
};

#pragma once

#include "platform/iplug/IPlugBase.h"
#include "platform/vst3/SingleComponentEffect.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The VST 3 adapter of a plug-in core: one object that is the component, the
// audio processor and the edit controller. It owns the core, offers its
// parameters plus a host bypass parameter and a program-change parameter (over
// the preset list of the root unit), one unit per parameter group, buses 1-1
// and 2-2, and 32- or 64-bit processing; it reaches the host for the core.
class IPlugVST3 : public Steinberg::Vst::SingleComponentEffect, private IPlugHost {
public:
    static constexpr Steinberg::Vst::ProgramListID kPresetListId = 1;

    explicit IPlugVST3(std::unique_ptr<IPlugBase> plug);
    ~IPlugVST3() override;

    IPlugBase& Plug() { return *plug; }
    const IPlugBase& Plug() const { return *plug; }

    // Host parameter ids beyond the plug-in's own.
    Steinberg::Vst::ParamID BypassParamID() const { return static_cast<Steinberg::Vst::ParamID>(plug->NParams()); }
    Steinberg::Vst::ParamID PresetParamID() const { return static_cast<Steinberg::Vst::ParamID>(plug->NParams() + 1); }

    // Delivers host notifications that waited for a thread other than the
    // audio thread, or for the plug-in mutex to be released; the editor's
    // timer calls it.
    void OnIdle();

    // ---- IPluginBase ------------------------------------------------------------
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // ---- IComponent -----------------------------------------------------------------
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;

    // ---- IAudioProcessor ------------------------------------------------------------
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // ---- IProcessContextRequirements ------------------------------------------------
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

    // ---- IEditController ------------------------------------------------------------
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID tag, Steinberg::Vst::TChar* string,
                                                        Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID tag) override;
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;

    // ---- IUnitInfo ------------------------------------------------------------------
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex,
                                                     Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                 Steinberg::Vst::String128 name) override;

protected:
    // The component's state: the core's state chunk and the bypass flag.
    Steinberg::tresult ReadComponentState(Steinberg::IBStream* state) override;
    Steinberg::tresult WriteComponentState(Steinberg::IBStream* state) override;

    // The editor's view for the host; nullptr while the plug-in has none.
    virtual Steinberg::IPlugView* CreateEditorView() { return nullptr; }

private:
    // ---- IPlugHost: how the core reaches the host ----------------------------------
    bool HostListens() const override { return ComponentHandler() != nullptr; }
    bool HasProcessOutputs() const override { return true; }
    void BeginEdit(int id) override;
    void PerformEdit(int id, double normalizedValue) override;
    void EndEdit(int id) override;
    void ProgramChanged() override;
    void ValuesChanged() override;
    void RestartForNewValues();

    int NParams() const { return plug->NParams(); }
    int NHostParams() const { return plug->NParams() + 2; }
    double HostParamNormalized(int tag) const;
    void RebuildUnits();
    Steinberg::Vst::UnitID UnitOfGroup(const char* group) const;
    int PresetIndexOfNormalized(double normalized) const;
    double PresetNormalized(int index) const;

    bool IsEchoOfReportedProgram(int index);
    bool ProgramValueRecalls(int index);
    void ReadProcessContext(const Steinberg::Vst::ProcessContext* context);
    void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void ProcessAudio(Steinberg::Vst::ProcessData& data);
    void WritePendingNotifications(Steinberg::Vst::IParameterChanges* changes);

    std::unique_ptr<IPlugBase> plug;
    std::vector<std::string> unitNames; // unit id n + 1 is unitNames[n]
    // The program index last reported to the host (-1: none waiting for its
    // echo).
    std::atomic<int> reportedProgram{-1};
};

#pragma once

#include "platform/iplug/IPlugBase.h"
#include "platform/vst3/SingleComponentEffect.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// What the VST 3 module hands a new instance: nothing.
struct IPlugInstanceInfo {};

// The framework's VST 3 wrapper: one object that is the component, the audio
// processor and the edit controller. It offers the plug-in's parameters plus a
// host bypass parameter and a program-change parameter (over the preset list
// of the root unit), one unit per parameter group, buses 1-1 and 2-2, and
// 32- or 64-bit processing on 64-bit work buffers.
class IPlugVST3 : public IPlugBase, public Steinberg::Vst::SingleComponentEffect {
public:
    static constexpr Steinberg::Vst::ProgramListID kPresetListId = 1;

    IPlugVST3(const IPlugInstanceInfo& instanceInfo, const IPlugConfig& config);
    ~IPlugVST3() override;

    // Host parameter ids beyond the plug-in's own.
    Steinberg::Vst::ParamID BypassParamID() const { return static_cast<Steinberg::Vst::ParamID>(NParams()); }
    Steinberg::Vst::ParamID PresetParamID() const { return static_cast<Steinberg::Vst::ParamID>(NParams() + 1); }
    bool IsBypassed() const { return bypassed.load(std::memory_order_relaxed); }

    // Delivers host notifications that waited for a thread other than the
    // audio thread; the editor's timer calls it.
    void OnIdle();

    // ---- IPluginBase ------------------------------------------------------------
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // ---- IComponent -----------------------------------------------------------------
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

    // ---- IAudioProcessor ------------------------------------------------------------
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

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

    // ---- IUnitInfo ------------------------------------------------------------------
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex,
                                                     Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                 Steinberg::Vst::String128 name) override;

protected:
    // The editor's view for the host; nullptr while the plug-in has none.
    virtual Steinberg::IPlugView* CreateEditorView() { return nullptr; }

    void InformHostOfParamChange(int id, double normalizedValue) override;
    void BeginInformHostOfParamChangeImpl(int id) override;
    void EndInformHostOfParamChangeImpl(int id) override;
    void InformHostOfProgramChange() override;

private:
    int NHostParams() const { return NParams() + 2; }
    bool OnAudioThread() const;
    double HostParamNormalized(int tag) const;
    // Tells the host one value: from the audio thread through the next output
    // parameter changes, from any other thread through the component handler.
    void NotifyHost(int tag);
    void RebuildUnits();
    Steinberg::Vst::UnitID UnitOfGroup(const char* group) const;
    int PresetIndexOfNormalized(double normalized) const;
    double PresetNormalized(int index) const;
    void SetBypassed(bool on) { bypassed.store(on, std::memory_order_relaxed); }

    void ReadProcessContext(const Steinberg::Vst::ProcessContext* context);
    void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void ProcessAudio(Steinberg::Vst::ProcessData& data);
    template <typename Sample>
    void ProcessSlices(Sample** in, int nIn, Sample** out, int nOut, int nFrames);
    void WritePendingNotifications(Steinberg::Vst::IParameterChanges* changes);
    void DeliverPendingNotifications();

    std::atomic<bool> bypassed{false};
    std::unique_ptr<std::atomic<bool>[]> pendingNotify;
    std::unique_ptr<std::atomic<bool>[]> gestureOpen;
    std::vector<std::string> unitNames;  // unit id n + 1 is unitNames[n]
    // Work buffers of the prepared block size: left and right in and out.
    std::vector<double> work[4];
};

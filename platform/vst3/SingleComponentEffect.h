#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <atomic>
#include <vector>

namespace Steinberg {
namespace Vst {

// IComponent and IEditController both declare getState and setState. These
// two give each its own meaning in one object: the component's state is
// written and read by ReadComponentState and WriteComponentState, and the
// controller keeps no state of its own, so a host that restores both restores
// once.
class ComponentStateEntry : public IComponent {
public:
    tresult PLUGIN_API setState(IBStream* state) final { return ReadComponentState(state); }
    tresult PLUGIN_API getState(IBStream* state) final { return WriteComponentState(state); }

protected:
    virtual tresult ReadComponentState(IBStream* state) = 0;
    virtual tresult WriteComponentState(IBStream* state) = 0;
};

class StatelessControllerEntry : public IEditController {
public:
    tresult PLUGIN_API setState(IBStream*) final { return kResultOk; }
    tresult PLUGIN_API getState(IBStream*) final { return kResultOk; }
};

// One object that is at the same time the component, the audio processor and
// the edit controller of a plug-in, so a host finds all three in it and never
// has to connect two halves. This class does the plumbing shared by any such
// effect: reference counting, interface queries, the host context, audio
// buses, the processing set-up and the component handler. The plug-in-specific
// parts (processing, state, parameters, units) are left to a derived class.
class SingleComponentEffect : public ComponentStateEntry,
                              public IAudioProcessor,
                              public IProcessContextRequirements,
                              public StatelessControllerEntry,
                              public IUnitInfo {
public:
    SingleComponentEffect() = default;
    virtual ~SingleComponentEffect();
    SingleComponentEffect(const SingleComponentEffect&) = delete;
    SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;

    // ---- FUnknown -------------------------------------------------------------
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    // ---- IPluginBase ----------------------------------------------------------
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    // ---- IComponent -----------------------------------------------------------
    tresult PLUGIN_API getControllerClassId(TUID classId) override;
    tresult PLUGIN_API setIoMode(IoMode mode) override;
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult PLUGIN_API setActive(TBool state) override;

    // ---- IAudioProcessor --------------------------------------------------------
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                          int32 numOuts) override;
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(TBool state) override;
    uint32 PLUGIN_API getTailSamples() override { return kNoTail; }

    // ---- IProcessContextRequirements --------------------------------------------
    uint32 PLUGIN_API getProcessContextRequirements() override { return 0; }

    // ---- IEditController ----------------------------------------------------------
    // The component's state already reached this object through IComponent.
    tresult PLUGIN_API setComponentState(IBStream* state) override;
    // The component's state is the only one: the derived class writes and
    // reads it (ComponentStateEntry).
    tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override;
    IPlugView* PLUGIN_API createView(FIDString name) override;

    // ---- IUnitInfo (a single root unit without programs by default) ------------
    int32 PLUGIN_API getUnitCount() override { return 1; }
    tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) override;
    int32 PLUGIN_API getProgramListCount() override { return 0; }
    tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
    tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                      String128 attributeValue) override;
    tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
    tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                           String128 name) override;
    UnitID PLUGIN_API getSelectedUnit() override { return selectedUnit; }
    tresult PLUGIN_API selectUnit(UnitID unitId) override;
    tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                    UnitID& unitId) override;
    tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) override;

protected:
    struct AudioBusState {
        char name[64];
        BusType type;
        SpeakerArrangement arrangement;
        bool active;
    };

    void AddAudioInput(const char* name, SpeakerArrangement arrangement);
    void AddAudioOutput(const char* name, SpeakerArrangement arrangement);
    std::vector<AudioBusState>& AudioBuses(BusDirection dir) { return dir == kInput ? audioInputs : audioOutputs; }
    const std::vector<AudioBusState>& AudioBuses(BusDirection dir) const
    {
        return dir == kInput ? audioInputs : audioOutputs;
    }

    FUnknown* HostContext() const { return hostContext; }
    IComponentHandler* ComponentHandler() const { return componentHandler; }
    const ProcessSetup& CurrentSetup() const { return processSetup; }
    bool IsActive() const { return active; }

private:
    std::atomic<uint32> refCount{1};
    FUnknown* hostContext = nullptr;
    IComponentHandler* componentHandler = nullptr;
    std::vector<AudioBusState> audioInputs;
    std::vector<AudioBusState> audioOutputs;
    ProcessSetup processSetup{kRealtime, kSample32, 0, 44100.0};
    bool active = false;
    UnitID selectedUnit = kRootUnitId;
};

} // namespace Vst
} // namespace Steinberg

#pragma once

#include "platform/iplug/IPlugBase.h"
#include "platform/iplug/IPlugEditorWindow.h"
#include "platform/iplug/IPlugVSTInterface.h"

#include <memory>
#include <vector>

// The framework's VST 2 adapter: the effect record a VST 2.4 host receives,
// its dispatcher, parameter and processing calls, chunks and editor, on the
// format-neutral plug-in core that it owns. The host deletes it with
// effClose.
//
// Parameter and processing calls take the plug-in mutex. The core tells the
// host what it must learn (edits from the editor, values it derived, a
// changed program) only outside the mutex and off the audio thread; what
// waits is delivered from the host's editor idle calls.
class IPlugVST : private IPlugHost {
public:
    IPlugVST(std::unique_ptr<IPlugBase> plug, audioMasterCallback hostCallback);
    ~IPlugVST() override;
    IPlugVST(const IPlugVST&) = delete;
    IPlugVST& operator=(const IPlugVST&) = delete;

    AEffect* Effect() { return &record.effect; }
    IPlugBase& Plug() { return *plug; }
    IPlugEditorWindow& EditorWindow() { return *editorWindow; }
    // nullptr for a record that is not one of ours.
    static IPlugVST* FromEffect(AEffect* effect);

private:
    static VstIntPtr VSTCALLBACK Dispatcher(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr,
                                            float opt);
    static void VSTCALLBACK SetParameterCall(AEffect* effect, int index, float value);
    static float VSTCALLBACK GetParameterCall(AEffect* effect, int index);
    static void VSTCALLBACK AccumulateCall(AEffect* effect, float** inputs, float** outputs, int frames);
    static void VSTCALLBACK ProcessCall(AEffect* effect, float** inputs, float** outputs, int frames);
    static void VSTCALLBACK ProcessDoubleCall(AEffect* effect, double** inputs, double** outputs, int frames);

    VstIntPtr Dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr DispatchPrograms(int opcode, int index, VstIntPtr value, void* ptr, bool* handled);
    VstIntPtr DispatchParameters(int opcode, int index, void* ptr, bool* handled);
    VstIntPtr DispatchStream(int opcode, int index, VstIntPtr value, void* ptr, float opt, bool* handled);
    VstIntPtr DispatchIdentity(int opcode, void* ptr, bool* handled);
    VstIntPtr DispatchEditor(int opcode, void* ptr, bool* handled);

    void FillRecord();
    bool SetSpeakerArrangement(const VstSpeakerArrangement* in, const VstSpeakerArrangement* out);
    bool PinProperties(int index, bool input, VstPinProperties* out) const;
    VstIntPtr CanDo(const char* text) const;
    void AnnounceEditorSize();
    void SetStreamFormat(double rate, VstIntPtr frames);
    void SetMains(bool on);
    void ReadHostTempo();
    template <typename Sample>
    void Process(Sample** inputs, Sample** outputs, int frames);
    void Accumulate(float** inputs, float** outputs, int frames);
    VstIntPtr Host(int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    // IPlugHost: never called under the plug-in mutex or on the audio thread.
    bool HostListens() const override { return hostCallback != nullptr; }
    void BeginEdit(int id) override;
    void PerformEdit(int id, double normalizedValue) override;
    void EndEdit(int id) override;
    void ProgramChanged() override;
    void ValuesChanged() override;

    Vst2::EffectRecord record{};
    std::unique_ptr<IPlugBase> plug;
    audioMasterCallback hostCallback;
    std::unique_ptr<IPlugEditorWindow> editorWindow;

    // The host's last good sample rate and block size.
    double streamRate = 44100.0;
    VstIntPtr streamBlock = 1024;
    int nInputs = 2; // the channels the host hands, as its speaker arrangement says
    int nOutputs = 2;
    // The oldest process call adds the plug-in's output to the host's: its
    // output goes here first (two channels of the largest prepared block).
    std::vector<float> accumulateScratch[2];

    ByteChunk chunkForHost; // valid until the next effGetChunk or the end
    ERect editorRect{};
};

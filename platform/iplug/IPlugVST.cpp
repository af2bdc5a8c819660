#include "platform/iplug/IPlugVST.h"

#include "platform/base/Clamp.h"
#include "platform/iplug/FxpProgramFile.h"
#include "platform/iplug/Vst2Chunks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Host strings (program names, can-do texts) are read no further than this.
constexpr std::size_t kLargestHostString = 256;

// Cut to the host's buffer of size bytes, always terminated.
void CopyToHost(void* ptr, std::size_t size, const char* text)
{
    if (!ptr || size == 0) return;
    const std::size_t n = text ? ::strnlen(text, size - 1) : 0;
    auto* out = static_cast<char*>(ptr);
    if (n > 0) std::memcpy(out, text, n);
    out[n] = '\0';
}

// A host's string, read no further than limit bytes.
void CopyFromHost(char* out, std::size_t outSize, const void* ptr, std::size_t limit)
{
    const auto* text = static_cast<const char*>(ptr);
    const std::size_t n = text ? std::min(::strnlen(text, limit), outSize - 1) : 0;
    if (n > 0) std::memcpy(out, text, n);
    out[n] = '\0';
}

// The largest channel count of the plug-in's configurations on one side.
int LargestChannelCount(const IPlugBase& plug, bool inputs)
{
    int largest = 0;
    for (int a = 1; a <= 8; ++a) {
        for (int b = 1; b <= 8; ++b) {
            if (plug.LegalIO(inputs ? a : b, inputs ? b : a)) largest = std::max(largest, a);
        }
    }
    return largest;
}

} // namespace

IPlugVST::IPlugVST(std::unique_ptr<IPlugBase> plugIn, audioMasterCallback callback)
    : plug(std::move(plugIn)), hostCallback(callback), editorWindow(std::make_unique<IPlugEditorWindow>(*plug))
{
    for (auto& scratch : accumulateScratch) scratch.assign(IPlugBase::kLargestPreparedBlock, 0.0f);
    editorWindow->SetIdleHook([this] { plug->DeliverHostNotifications(); });
    FillRecord();
    plug->AttachHost(this);
}

// The editor goes first: its window shows the core's graphics.
IPlugVST::~IPlugVST()
{
    editorWindow.reset();
    plug->AttachHost(nullptr);
}

void IPlugVST::FillRecord()
{
    AEffect& e = record.effect;
    e.magic = kEffectMagic;
    e.dispatcher = &IPlugVST::Dispatcher;
    e.process = &IPlugVST::AccumulateCall;
    e.setParameter = &IPlugVST::SetParameterCall;
    e.getParameter = &IPlugVST::GetParameterCall;
    e.processReplacing = &IPlugVST::ProcessCall;
    e.processDoubleReplacing = &IPlugVST::ProcessDoubleCall;
    e.numPrograms = plug->NPresets();
    e.numParams = plug->NParams();
    e.numInputs = LargestChannelCount(*plug, true);
    e.numOutputs = LargestChannelCount(*plug, false);
    nInputs = e.numInputs;
    nOutputs = e.numOutputs;
    int flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
    if (plug->GetGraphicsContext()) flags |= effFlagsHasEditor;
    if (plug->DoesStateChunks()) flags |= effFlagsProgramChunks;
    for (int nOut = 1; nOut <= 8; ++nOut) {
        if (plug->LegalIO(1, nOut)) flags |= Vst2::kEffFlagsCanMono;
    }
    e.flags = flags;
    e.initialDelay = 0;
    e.float1 = 1.0f; // the I/O ratio
    e.object = this;
    e.uniqueID = plug->GetUniqueID();
    e.version = FxpProgramFile::VersionNumber(plug->GetEffectVersion());
    editorRect.right = static_cast<short>(editorWindow->Width());
    editorRect.bottom = static_cast<short>(editorWindow->Height());
}

IPlugVST* IPlugVST::FromEffect(AEffect* effect)
{
    if (!effect || effect->magic != kEffectMagic) return nullptr;
    return static_cast<IPlugVST*>(effect->object);
}

VstIntPtr IPlugVST::Host(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return hostCallback ? hostCallback(&record.effect, opcode, index, value, ptr, opt) : 0;
}

// ---- Entry points the host calls; nothing thrown leaves them -----------------------

VstIntPtr VSTCALLBACK IPlugVST::Dispatcher(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr,
                                           float opt)
{
    try {
        IPlugVST* self = FromEffect(effect);
        if (!self) return 0;
        if (opcode == effClose) {
            effect->object = nullptr;
            delete self;
            return 1;
        }
        return self->Dispatch(opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

// A host that writes back the value it read (restoring a saved session)
// changes nothing: its float cannot hold every value the plug-in stores, and
// taking it would move the value away from what was saved.
void VSTCALLBACK IPlugVST::SetParameterCall(AEffect* effect, int index, float value)
{
    try {
        IPlugVST* self = FromEffect(effect);
        const IParam* param = self ? self->plug->GetParam(index) : nullptr;
        if (!param) return;
        const float clamped = static_cast<float>(Morvane::ClampUnit(value));
        if (clamped == static_cast<float>(param->GetNormalized())) return;
        self->plug->SetParameterFromHost(index, clamped);
    } catch (...) {
    }
}

// The value is atomic: reading it needs no lock, so a host that asks while a
// block runs does not wait for the block.
float VSTCALLBACK IPlugVST::GetParameterCall(AEffect* effect, int index)
{
    try {
        IPlugVST* self = FromEffect(effect);
        const IParam* param = self ? self->plug->GetParam(index) : nullptr;
        return param ? static_cast<float>(param->GetNormalized()) : 0.0f;
    } catch (...) {
        return 0.0f;
    }
}

void VSTCALLBACK IPlugVST::AccumulateCall(AEffect* effect, float** inputs, float** outputs, int frames)
{
    try {
        if (IPlugVST* self = FromEffect(effect)) self->Accumulate(inputs, outputs, frames);
    } catch (...) {
    }
}

void VSTCALLBACK IPlugVST::ProcessCall(AEffect* effect, float** inputs, float** outputs, int frames)
{
    try {
        if (IPlugVST* self = FromEffect(effect)) self->Process(inputs, outputs, frames);
    } catch (...) {
    }
}

void VSTCALLBACK IPlugVST::ProcessDoubleCall(AEffect* effect, double** inputs, double** outputs, int frames)
{
    try {
        if (IPlugVST* self = FromEffect(effect)) self->Process(inputs, outputs, frames);
    } catch (...) {
    }
}

// ---- Dispatcher ---------------------------------------------------------------------

VstIntPtr IPlugVST::Dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    bool handled = false;
    VstIntPtr result = DispatchPrograms(opcode, index, value, ptr, &handled);
    if (!handled) result = DispatchParameters(opcode, index, ptr, &handled);
    if (!handled) result = DispatchStream(opcode, index, value, ptr, opt, &handled);
    if (!handled) result = DispatchIdentity(opcode, ptr, &handled);
    if (!handled) result = DispatchEditor(opcode, ptr, &handled);
    return handled ? result : 0;
}

// A program or chunk the host set is its own change: what the recall derived
// is not echoed back to it later as a display update (hosts take that for an
// edit of theirs); it reads the values when it wants them.
VstIntPtr IPlugVST::DispatchPrograms(int opcode, int index, VstIntPtr value, void* ptr, bool* handled)
{
    *handled = true;
    switch (opcode) {
    case effSetProgram:
        if (value >= 0 && value < plug->NPresets() && plug->RecallPreset(static_cast<int>(value))) {
            plug->ForgetDerivedValues();
        }
        return 0;
    case effGetProgram: return plug->GetCurrentPresetIndex();
    case effSetProgramName: {
        if (!ptr) return 0;
        char name[Vst2::kProgramNameBytes];
        CopyFromHost(name, sizeof name, ptr, Vst2::kProgramNameBytes);
        plug->ModifyCurrentPreset(name);
        return 0;
    }
    case effGetProgramName:
        if (ptr) plug->CopyPresetName(plug->GetCurrentPresetIndex(), static_cast<char*>(ptr), Vst2::kProgramNameBytes);
        return 0;
    case effGetProgramNameIndexed:
        if (!ptr || index < 0 || index >= plug->NPresets()) return 0;
        plug->CopyPresetName(index, static_cast<char*>(ptr), Vst2::kProgramNameBytes);
        return 1;
    case Vst2::kEffBeginSetProgram:
    case Vst2::kEffEndSetProgram: return 0;
    case effGetChunk: {
        if (!ptr) return 0;
        const bool ok = index == 0 ? Vst2Chunks::GetBankChunk(*plug, &chunkForHost)
                                   : Vst2Chunks::GetProgramChunk(*plug, &chunkForHost);
        *static_cast<void**>(ptr) = ok ? const_cast<std::uint8_t*>(chunkForHost.Bytes()) : nullptr;
        return ok ? chunkForHost.Size() : 0;
    }
    case effSetChunk:
        if (value <= 0 || value > INT_MAX) return 0;
        if (!Vst2Chunks::SetChunk(*plug, ptr, static_cast<int>(value), index == 0)) return 0;
        plug->ForgetDerivedValues();
        return 1;
    default: *handled = false; return 0;
    }
}

VstIntPtr IPlugVST::DispatchParameters(int opcode, int index, void* ptr, bool* handled)
{
    *handled = true;
    const IParam* param = plug->GetParam(index);
    switch (opcode) {
    case effGetParamName:
        if (param) CopyToHost(ptr, Vst2::kParamNameBytes, param->GetNameForHost());
        return 0;
    case effGetParamLabel:
        if (param) CopyToHost(ptr, Vst2::kParamStringBytes, param->GetLabelForHost());
        return 0;
    case effGetParamDisplay:
        if (param && ptr) param->GetDisplayForHost(static_cast<char*>(ptr), Vst2::kParamStringBytes);
        return 0;
    case effCanBeAutomated: return param ? 1 : 0;
    case Vst2::kEffGetParameterProperties: {
        if (!param || !ptr) return 0;
        auto* properties = static_cast<Vst2::ParameterProperties*>(ptr);
        std::memset(properties, 0, sizeof *properties);
        CopyToHost(properties->label, sizeof properties->label, param->GetNameForHost());
        CopyToHost(properties->shortLabel, sizeof properties->shortLabel, param->GetNameForHost());
        return 1;
    }
    default: *handled = false; return 0;
    }
}

VstIntPtr IPlugVST::DispatchStream(int opcode, int index, VstIntPtr value, void* ptr, float opt, bool* handled)
{
    *handled = true;
    switch (opcode) {
    case effSetSampleRate: SetStreamFormat(opt, streamBlock); return 0;
    case effSetBlockSize: SetStreamFormat(streamRate, value); return 0;
    case effMainsChanged: SetMains(value != 0); return 0;
    case effStartProcess:
    case effStopProcess: plug->SetProcessingState(opcode == effStartProcess); return 0;
    case effSetProcessPrecision: return value == kVstProcessPrecision32 || value == kVstProcessPrecision64 ? 1 : 0;
    case effSetSpeakerArrangement:
        return SetSpeakerArrangement(reinterpret_cast<const VstSpeakerArrangement*>(value),
                                     static_cast<const VstSpeakerArrangement*>(ptr))
                   ? 1
                   : 0;
    case effGetInputProperties:
    case effGetOutputProperties:
        return PinProperties(index, opcode == effGetInputProperties, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case Vst2::kEffGetTailSize:
    case Vst2::kEffSetBypass: // the host bypasses the plug-in itself
        return 0;
    default: *handled = false; return 0;
    }
}

VstIntPtr IPlugVST::DispatchIdentity(int opcode, void* ptr, bool* handled)
{
    *handled = true;
    switch (opcode) {
    case effOpen: return 0;
    case effGetEffectName: CopyToHost(ptr, Vst2::kNameBytes, plug->GetEffectName()); return ptr ? 1 : 0;
    case effGetVendorString: CopyToHost(ptr, Vst2::kVendorBytes, plug->GetMfrName()); return ptr ? 1 : 0;
    case effGetProductString:
        CopyToHost(ptr, Vst2::kVendorBytes, *plug->GetProductName() ? plug->GetProductName() : plug->GetEffectName());
        return ptr ? 1 : 0;
    case effGetVendorVersion: return FxpProgramFile::VersionNumber(plug->GetEffectVersion());
    case effGetVstVersion: return kVstVersion;
    case effGetPlugCategory: return kPlugCategEffect;
    case effCanDo: return CanDo(static_cast<const char*>(ptr));
    default: *handled = false; return 0;
    }
}

// The host's window id comes as the pointer; the editor's events and timer
// run from the host's idle calls, by the time that passed.
VstIntPtr IPlugVST::DispatchEditor(int opcode, void* ptr, bool* handled)
{
    *handled = true;
    switch (opcode) {
    case effEditGetRect:
        if (!ptr || !(record.effect.flags & effFlagsHasEditor)) return 0;
        *static_cast<ERect**>(ptr) = &editorRect;
        return 1;
    case effEditOpen: {
        const auto parent = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ptr));
        if (parent == 0 || !editorWindow->Open(parent)) return 0;
        AnnounceEditorSize();
        return 1;
    }
    case effEditClose:
        editorWindow->Close();
        plug->DeliverHostNotifications();
        return 0;
    case effEditIdle:
        editorWindow->Idle();
        plug->DeliverHostNotifications();
        return 0;
    default: *handled = false; return 0;
    }
}

// A host that can size its window to the editor learns the size once the
// editor is attached.
void IPlugVST::AnnounceEditorSize()
{
    char canDo[] = "sizeWindow";
    if (Host(audioMasterCanDo, 0, 0, canDo) <= 0) return;
    Host(audioMasterSizeWindow, editorRect.right - editorRect.left, editorRect.bottom - editorRect.top);
}

// ---- Identity and channels ---------------------------------------------------------

// Only what the plug-in does: time information, and mono or stereo in and out.
VstIntPtr IPlugVST::CanDo(const char* text) const
{
    char what[kLargestHostString];
    CopyFromHost(what, sizeof what, text, kLargestHostString);
    if (std::strcmp(what, "receiveVstTimeInfo") == 0) return 1;
    if (std::strcmp(what, "1in1out") == 0) return plug->LegalIO(1, 1) ? 1 : -1;
    if (std::strcmp(what, "2in2out") == 0) return plug->LegalIO(2, 2) ? 1 : -1;
    return -1;
}

bool IPlugVST::SetSpeakerArrangement(const VstSpeakerArrangement* in, const VstSpeakerArrangement* out)
{
    if (!in || !out) return false;
    const auto supported = [](const VstSpeakerArrangement* arr) {
        return (arr->type == kSpeakerArrMono && arr->numChannels == 1) ||
               (arr->type == kSpeakerArrStereo && arr->numChannels == 2);
    };
    if (!supported(in) || !supported(out) || !plug->LegalIO(in->numChannels, out->numChannels)) return false;
    IMutexLock lock(plug->Mutex());
    nInputs = in->numChannels;
    nOutputs = out->numChannels;
    return true;
}

bool IPlugVST::PinProperties(int index, bool input, VstPinProperties* out) const
{
    const int count = input ? record.effect.numInputs : record.effect.numOutputs;
    if (!out || index < 0 || index >= count) return false;
    std::memset(out, 0, sizeof *out);
    char label[32];
    std::snprintf(label, sizeof label, "%s %d", input ? "Input" : "Output", index + 1);
    CopyToHost(out->label, sizeof out->label, label);
    std::snprintf(label, sizeof label, "%s%d", input ? "In" : "Out", index + 1);
    CopyToHost(out->shortLabel, sizeof out->shortLabel, label);
    out->flags = Vst2::kPinIsActive;
    if (count == 2) out->flags |= Vst2::kPinIsStereo;
    out->arrangementType = count == 2 ? kSpeakerArrStereo : kSpeakerArrMono;
    return true;
}

// ---- Stream ---------------------------------------------------------------------------

// Applied as it arrives, so a host that processes without ever switching
// mains on gets processed output; a rate or size the core refuses leaves the
// last good one.
void IPlugVST::SetStreamFormat(double rate, VstIntPtr frames)
{
    if (!std::isfinite(rate) || rate <= 0.0 || frames <= 0 || frames > IPlugBase::kLargestHostBlock) return;
    streamRate = rate;
    streamBlock = frames;
    plug->SetStreamFormat(streamRate, static_cast<int>(streamBlock));
}

// Mains on starts from a reset chain, and also counts as processing, for
// hosts that never send effStartProcess.
void IPlugVST::SetMains(bool on)
{
    if (on) {
        plug->SetStreamFormat(streamRate, static_cast<int>(streamBlock));
        plug->SetActiveState(true);
        plug->SetProcessingState(true);
    } else {
        plug->SetProcessingState(false);
        plug->SetActiveState(false);
    }
}

// Asked with every process call, before it takes the mutex (the host is never
// called while it is held). A host without time information has no tempo.
void IPlugVST::ReadHostTempo()
{
    const auto* info = reinterpret_cast<const VstTimeInfo*>(Host(audioMasterGetTime, 0, kVstTempoValid));
    const bool valid = info && (info->flags & kVstTempoValid) != 0 && std::isfinite(info->tempo) && info->tempo > 0.0;
    plug->SetHostTempo(valid ? info->tempo : 0.0);
}

template <typename Sample>
void IPlugVST::Process(Sample** inputs, Sample** outputs, int frames)
{
    if (frames <= 0 || !outputs) return;
    ReadHostTempo();
    IPlugBase::ProcessScope scope(*plug);
    plug->ProcessReplacing(inputs, inputs ? nInputs : 0, outputs, nOutputs, frames);
}

// Through the scratch buffers in pieces of their size, then added.
void IPlugVST::Accumulate(float** inputs, float** outputs, int frames)
{
    if (frames <= 0 || !outputs) return;
    for (int c = 0; c < nOutputs; ++c) {
        if (!outputs[c]) return;
    }
    ReadHostTempo();
    IPlugBase::ProcessScope scope(*plug);
    const int piece = static_cast<int>(accumulateScratch[0].size());
    for (int offset = 0; offset < frames; offset += piece) {
        const int n = std::min(piece, frames - offset);
        const float* in[2] = {};
        for (int c = 0; c < nInputs && inputs; ++c) in[c] = inputs[c] ? inputs[c] + offset : nullptr;
        float* out[2] = {accumulateScratch[0].data(), accumulateScratch[1].data()};
        plug->ProcessReplacing(inputs ? in : nullptr, inputs ? nInputs : 0, out, nOutputs, n);
        for (int c = 0; c < nOutputs; ++c) {
            for (int i = 0; i < n; ++i) outputs[c][offset + i] += out[c][i];
        }
    }
}

// ---- How the core reaches the host ----------------------------------------------------

void IPlugVST::BeginEdit(int id)
{
    Host(audioMasterBeginEdit, id);
}

void IPlugVST::PerformEdit(int id, double normalizedValue)
{
    Host(audioMasterAutomate, id, 0, nullptr, static_cast<float>(normalizedValue));
}

void IPlugVST::EndEdit(int id)
{
    Host(audioMasterEndEdit, id);
}

// The host reads the program and every value again.
void IPlugVST::ProgramChanged()
{
    Host(Vst2::kAudioMasterUpdateDisplay);
}

void IPlugVST::ValuesChanged()
{
    Host(Vst2::kAudioMasterUpdateDisplay);
}

/*
 * Adapts the format-neutral plug-in core to a VST 3 host as a single component that is both
 * processor and controller, with most host calls wrapped in Guarded. Parameter tags below
 * NParams() are the core's own parameters, and two further tags, BypassParamID() and
 * PresetParamID(), carry the bypass and the program choice. process() reads the tempo, applies the
 * last point of each incoming queue, renders the first bus and then returns waiting values through
 * the block's output changes. The atomic reportedProgram holds the program index the plug-in last
 * told the host, so that the host's echo of that value recalls nothing. The component state is the
 * core's chunk followed by a 32-bit bypass flag.
 */
#include "platform/iplug/IPlugVST3.h"

#include "platform/base/Clamp.h"
#include "platform/base/NumberText.h"
#include "platform/iplug/IPlugVST3RunLoop.h"
#include "platform/iplug/IPlugVST3View.h"
#include "platform/vst3/Guarded.h"
#include "platform/vst3/Vst3Strings.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Steinberg;
using Morvane::Guarded;
using namespace Steinberg::Vst;

namespace {

int ChannelCountOf(SpeakerArrangement arr)
{
    return SpeakerArr::getChannelCount(arr);
}

// Only plain mono and stereo pass, and setBusArrangements refuses any other arrangement before the
// core is asked about it.
bool SupportedArrangement(SpeakerArrangement arr)
{
    return arr == SpeakerArr::kMono || arr == SpeakerArr::kStereo;
}

// String128 holds 128 UTF-16 units, and that capacity is passed to the conversion.
void ToString128(const char* text, String128 out)
{
    Utf8ToUtf16(text, out, 128);
}

} // namespace

// The core learns its host before any bus exists, and one stereo bus is declared each way, which
// setBusArrangements may narrow to mono.
IPlugVST3::IPlugVST3(std::unique_ptr<IPlugBase> core) : plug(std::move(core))
{
    plug->AttachHost(this);
    AddAudioInput("Stereo In", SpeakerArr::kStereo);
    AddAudioOutput("Stereo Out", SpeakerArr::kStereo);
}

// The core goes first: its editor and hooks may still reach the adapter.
IPlugVST3::~IPlugVST3()
{
    // Destroying the core before settling lets whatever its editor or hooks queued on the way out
    // be part of what is settled.
    plug.reset();
    // The host let go of the instance, and so of its views: what the last of
    // them left waiting reaches the host before the module can be unloaded.
    IPlugVST3RunLoop::SettleDeferredChanges(IPlugVST3RunLoop::Settle::LastViewGone);
}

// ---- IPluginBase ----------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::initialize(FUnknown* context)
{
    return Guarded([&]() -> tresult {
        // A failing base initialize returns at once, so units and host name are only set up on a
        // fully initialized component.
        const tresult result = SingleComponentEffect::initialize(context);
        if (result != kResultOk) return result;
        RebuildUnits();
        // A host without IHostApplication, or one whose getName fails, leaves this zero-filled
        // buffer as the name given to the core.
        char name[128] = {};
        IHostApplication* host = nullptr;
        if (context && context->queryInterface(IHostApplication::iid, reinterpret_cast<void**>(&host)) == kResultOk &&
            host) {
            String128 hostName = {};
            if (host->getName(hostName) == kResultOk) Utf16ToUtf8(hostName, 128, name, sizeof(name));
            host->release();
        }
        plug->SetHostName(name);
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::terminate()
{
    return Guarded([&]() -> tresult {
        // Gestures still open are ended before the base terminates, while the handler they began
        // with is still reachable.
        plug->EndOpenGestures();
        return SingleComponentEffect::terminate();
    });
}

void IPlugVST3::RebuildUnits()
{
    // Each non-empty group is listed once, in the order its first parameter appears, because a
    // group already listed no longer maps to kRootUnitId. For example, groups "", "Filter", "Amp",
    // "Filter" give unitNames {"Filter", "Amp"} with unit ids 1 and 2.
    unitNames.clear();
    for (int id = 0; id < NParams(); ++id) {
        const char* group = plug->GetParam(id)->GetParamGroupForHost();
        if (!*group || UnitOfGroup(group) != kRootUnitId) continue;
        unitNames.emplace_back(group);
    }
}

UnitID IPlugVST3::UnitOfGroup(const char* group) const
{
    // A unit's id is its position plus one, so id 0 stays for the root, and an unknown or empty
    // group falls back to the root.
    for (std::size_t i = 0; i < unitNames.size(); ++i) {
        if (unitNames[i] == group) return static_cast<UnitID>(i + 1);
    }
    return kRootUnitId;
}

// ---- IComponent ---------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::setActive(TBool state)
{
    return Guarded([&]() -> tresult {
        // The base's result is ignored, so activation always reports kResultOk and the core's
        // active state follows the host's flag.
        SingleComponentEffect::setActive(state);
        plug->SetActiveState(state != 0);
        return kResultOk;
    });
}

tresult IPlugVST3::WriteComponentState(IBStream* state)
{
    return Guarded([&]() -> tresult {
        if (!state) return kInvalidArgument;
        ByteChunk chunk;
        {
            // The chunk and bypass are built under the mutex, but the stream is written after the
            // lock is released, so a slow stream never holds up processing.
            IMutexLock lock(plug->Mutex());
            if (!plug->WriteStateChunk(&chunk)) return kResultFalse;
            chunk.PutInt32(plug->IsBypassed() ? 1 : 0);
        }
        int done = 0;
        // A stream may take fewer bytes than offered, so writing repeats from where it stopped,
        // and a failed or empty write ends with kResultFalse.
        while (done < chunk.Size()) {
            int32 written = 0;
            auto* bytes = const_cast<std::uint8_t*>(chunk.Bytes()) + done;
            if (state->write(bytes, chunk.Size() - done, &written) != kResultOk || written <= 0) return kResultFalse;
            done += written;
        }
        return kResultOk;
    });
}

// The stream is read before anything changes: one that ends inside the state
// chunk leaves the instance as it was; one that ends before the trailing
// bypass value restores the chunk with the bypass off.
tresult IPlugVST3::ReadComponentState(IBStream* state)
{
    return Guarded([&]() -> tresult {
        if (!state) return kInvalidArgument;
        int stateSize = 0;
        {
            // The expected size is that of the current state, so a stored state is taken to have
            // the size the core writes now.
            IMutexLock lock(plug->Mutex());
            ByteChunk current;
            plug->WriteStateChunk(&current);
            stateSize = current.Size();
        }
        // Four more bytes hold the bypass flag. With a 100-byte state, up to 104 are read: 104
        // restores both, 102 restores the chunk with bypass off, 99 fails.
        const int wanted = stateSize + 4;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(wanted));
        int got = 0;
        while (got < wanted) {
            int32 read = 0;
            if (state->read(bytes.data() + got, wanted - got, &read) != kResultOk || read <= 0) break;
            // The min keeps a host that reports more than it was asked for from moving the count
            // past the buffer.
            got += std::min<int>(read, wanted - got);
        }
        if (got < stateSize) return kResultFalse;

        ByteChunk chunk;
        chunk.PutBytes(bytes.data(), stateSize);
        std::int32_t bypass = 0;
        if (got == wanted) {
            ByteChunk tail;
            tail.PutBytes(bytes.data() + stateSize, 4);
            tail.GetInt32(&bypass, 0);
        }
        {
            IMutexLock lock(plug->Mutex());
            // A negative result from ReadStateChunk means the chunk was refused, and the bypass is
            // then left as it was.
            if (plug->ReadStateChunk(&chunk, 0) < 0) return kResultFalse;
            plug->SetBypassed(bypass != 0);
            plug->RedrawParamControls();
            plug->ForgetDerivedValues();
        }
        // The mark is cleared so that a program value arriving after the load is judged on its
        // own, not taken for an echo. The restart runs after the lock's scope has ended.
        reportedProgram.store(-1, std::memory_order_relaxed);
        RestartForNewValues();
        return kResultOk;
    });
}

// ---- IAudioProcessor ----------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                                 int32 numOuts)
{
    return Guarded([&]() -> tresult {
        // Exactly one bus each way is accepted, and the arrangements are stored only after both
        // sides pass and the core allows the channel pair.
        if (numIns != 1 || numOuts != 1 || !inputs || !outputs) return kResultFalse;
        if (!SupportedArrangement(inputs[0]) || !SupportedArrangement(outputs[0])) return kResultFalse;
        if (!plug->LegalIO(ChannelCountOf(inputs[0]), ChannelCountOf(outputs[0]))) return kResultFalse;
        AudioBuses(kInput)[0].arrangement = inputs[0];
        AudioBuses(kOutput)[0].arrangement = outputs[0];
        return kResultTrue;
    });
}

// The host's bypass stays as the host set it: a new set-up is no reason to
// switch the plug-in back on.
tresult PLUGIN_API IPlugVST3::setupProcessing(ProcessSetup& setup)
{
    return Guarded([&]() -> tresult {
        // A rate that is not finite or not positive, or a block of zero or above
        // kLargestHostBlock, is refused before the core sees it.
        if (!std::isfinite(setup.sampleRate) || setup.sampleRate <= 0.0) return kInvalidArgument;
        if (setup.maxSamplesPerBlock <= 0 || setup.maxSamplesPerBlock > IPlugBase::kLargestHostBlock)
            return kInvalidArgument;
        if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kResultFalse;
        // The base records the setup only once the core has taken the format, so a refused format
        // leaves the previous one in both.
        if (!plug->SetStreamFormat(setup.sampleRate, setup.maxSamplesPerBlock)) return kInvalidArgument;
        SingleComponentEffect::setupProcessing(setup);
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::setProcessing(TBool state)
{
    return Guarded([&]() -> tresult {
        // The core hears the processing state before the base does.
        plug->SetProcessingState(state != 0);
        return SingleComponentEffect::setProcessing(state);
    });
}

tresult PLUGIN_API IPlugVST3::process(ProcessData& data)
{
    return Guarded([&]() -> tresult {
        IPlugBase::ProcessScope scope(*plug);
        // Only a call with samples tells the time, as a VST 2 process call
        // does; a call that brings parameter changes alone leaves the tempo.
        if (data.numSamples > 0) ReadProcessContext(data.processContext);
        // Parameter changes are applied before rendering, so the block is rendered with the new
        // values.
        if (data.inputParameterChanges && data.inputParameterChanges->getParameterCount() > 0)
            ApplyParameterChanges(data.inputParameterChanges);
        ProcessAudio(data);
        // Output changes are written only when the core says values may be waiting for the host.
        if (data.outputParameterChanges && plug->HostValuesMayWait())
            WritePendingNotifications(data.outputParameterChanges);
        return kResultOk;
    });
}

// A host that sends no context has no time information: no tempo, as a VST 2
// host whose time query answers nothing.
void IPlugVST3::ReadProcessContext(const ProcessContext* context)
{
    const bool valid = context && (context->state & ProcessContext::kTempoValid) != 0 &&
                       std::isfinite(context->tempo) && context->tempo > 0.0;
    plug->SetHostTempo(valid ? context->tempo : 0.0);
}

int IPlugVST3::PresetIndexOfNormalized(double normalized) const
{
    // With zero or one program every value maps to index 0, and the clamp keeps the stepped result
    // within 0 to last.
    const int last = plug->NPresets() - 1;
    if (last <= 0) return 0;
    const int index = Morvane::SteppedValue(Morvane::ClampUnit(normalized), last);
    return std::clamp(index, 0, last);
}

// A program value that the plug-in itself just reported comes back from the
// host as an echo, once: it recalls nothing.
bool IPlugVST3::IsEchoOfReportedProgram(int index)
{
    // The exchange clears the mark whatever it held, so only the first program value after a
    // report can be taken for its echo.
    return reportedProgram.exchange(-1, std::memory_order_relaxed) == index;
}

// The one rule of both paths (controller and queue): a program value recalls
// a program only when it names another program than the current one. Hosts
// set every parameter to the value they read back, to re-sync after a state
// load, and a queue repeats its last value block after block: neither may
// replace the current settings. Choosing the current program again is done
// through the plug-in's own program menu, which recalls it.
bool IPlugVST3::ProgramValueRecalls(int index)
{
    // For example, with program 2 current and 2 just reported, a host value of 2 is an echo and
    // recalls nothing, while a later 3 recalls program 3.
    const bool echo = IsEchoOfReportedProgram(index);
    return !echo && index != plug->GetCurrentPresetIndex();
}

// The last point of each queue wins: one value per parameter and block. A
// recalled preset's values go back to the host with the block's outputs.
void IPlugVST3::ApplyParameterChanges(IParameterChanges* changes)
{
    if (!changes) return;
    const int32 count = changes->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue) continue;
        const int32 points = queue->getPointCount();
        if (points <= 0) continue;
        int32 offset = 0;
        ParamValue value = 0.0;
        // Only the last point is read, so several points in one queue act as one change at the end
        // of the block.
        if (queue->getPoint(points - 1, offset, value) != kResultOk) continue;
        value = Morvane::ClampUnit(value);
        const ParamID tag = queue->getParameterId();
        // Tags below NParams() belong to the core, bypass switches on at 0.5 or above, and a
        // recalled program requeues every core value so the host learns them through this block's
        // output changes.
        if (tag < static_cast<ParamID>(NParams())) {
            plug->SetParameterFromHost(static_cast<int>(tag), value);
        } else if (tag == BypassParamID()) {
            plug->SetBypassed(value >= 0.5);
        } else if (tag == PresetParamID()) {
            const int index = PresetIndexOfNormalized(value);
            if (ProgramValueRecalls(index) && plug->RecallPreset(index)) {
                for (int id = 0; id < NParams(); ++id) plug->RequeueHostValue(id);
            }
        }
    }
}

void IPlugVST3::ProcessAudio(ProcessData& data)
{
    // Only the first bus and at most two channels are rendered, and a block with no samples or no
    // output buffers renders nothing.
    if (data.numSamples <= 0 || data.numOutputs < 1 || !data.outputs) return;
    AudioBusBuffers& outBus = data.outputs[0];
    const int nOut = std::min<int>(outBus.numChannels, 2);
    if (nOut < 1) return;
    AudioBusBuffers* inBus = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
    const int nIn = inBus ? std::min<int>(inBus->numChannels, 2) : 0;
    // Cleared flags tell the host that no output channel is silent.
    outBus.silenceFlags = 0;
    // The sample size the host chose picks the 64-bit or 32-bit buffers, and a missing input bus
    // is passed as null with zero channels.
    if (data.symbolicSampleSize == kSample64) {
        if (!outBus.channelBuffers64) return;
        plug->ProcessReplacing(nIn > 0 ? inBus->channelBuffers64 : nullptr, nIn, outBus.channelBuffers64, nOut,
                               data.numSamples);
    } else {
        if (!outBus.channelBuffers32) return;
        plug->ProcessReplacing(nIn > 0 ? inBus->channelBuffers32 : nullptr, nIn, outBus.channelBuffers32, nOut,
                               data.numSamples);
    }
}

// What waited for the host leaves with the block's output parameter changes;
// a value that finds no room waits for the next block.
void IPlugVST3::WritePendingNotifications(IParameterChanges* changes)
{
    if (!changes) return;
    // Each value is written as one point at offset 0 with its current normalized value, and false
    // reports that the host gave no queue or point.
    auto write = [&](int tag) {
        int32 queueIndex = 0;
        IParamValueQueue* queue = changes->addParameterData(static_cast<ParamID>(tag), queueIndex);
        int32 pointIndex = 0;
        return queue && queue->addPoint(0, HostParamNormalized(tag), pointIndex) == kResultOk;
    };
    plug->TakePendingHostValues(write);
    if (plug->TakePendingProgramChange()) {
        // The report is marked before it is written, so the host's echo of this program value is
        // recognized. If it does not fit, the change is left to NotifyHostProgramChanged instead.
        reportedProgram.store(plug->GetCurrentPresetIndex(), std::memory_order_relaxed);
        if (!write(static_cast<int>(PresetParamID()))) plug->NotifyHostProgramChanged();
    }
}

void IPlugVST3::OnIdle()
{
    try {
        // Idle work is run here, and anything the core throws is dropped so it never reaches the
        // host.
        plug->Idle();
    } catch (...) {
    }
}

uint32 PLUGIN_API IPlugVST3::getProcessContextRequirements()
{
    // Tempo is the only context the adapter asks for, since ReadProcessContext reads nothing else.
    return IProcessContextRequirements::kNeedTempo;
}

// ---- How the core reaches the host (never under the plug-in mutex) -----------------

void IPlugVST3::BeginEdit(int id)
{
    if (IComponentHandler* handler = ComponentHandler()) handler->beginEdit(static_cast<ParamID>(id));
}

void IPlugVST3::PerformEdit(int id, double normalizedValue)
{
    if (IComponentHandler* handler = ComponentHandler())
        handler->performEdit(static_cast<ParamID>(id), normalizedValue);
}

void IPlugVST3::EndEdit(int id)
{
    if (IComponentHandler* handler = ComponentHandler()) handler->endEdit(static_cast<ParamID>(id));
}

void IPlugVST3::ProgramChanged()
{
    // The program is marked as reported before performEdit, so the value the host sets back
    // through setParamNormalized is taken for an echo. The begin, perform and end calls make one
    // complete gesture.
    IComponentHandler* handler = ComponentHandler();
    if (!handler) return;
    const ParamID id = PresetParamID();
    reportedProgram.store(plug->GetCurrentPresetIndex(), std::memory_order_relaxed);
    handler->beginEdit(id);
    handler->performEdit(id, HostParamNormalized(static_cast<int>(id)));
    handler->endEdit(id);
}

// The host reads every value again; told at once, outside the mutex and off
// the audio thread (where the block's outputs tell it instead).
void IPlugVST3::RestartForNewValues()
{
    // On the audio thread, or while this thread holds the mutex, the host is not called: the core
    // is told instead, and it passes the news on later.
    if (plug->OnAudioThread() || plug->Mutex().HeldByThisThread()) {
        plug->NotifyHostValuesChanged();
        return;
    }
    ValuesChanged();
}

void IPlugVST3::ValuesChanged()
{
    if (IComponentHandler* handler = ComponentHandler()) handler->restartComponent(kParamValuesChanged);
}

// ---- IEditController ------------------------------------------------------------------

double IPlugVST3::HostParamNormalized(int tag) const
{
    // Core parameters are looked up first. Bypass reads as 1 or 0, the program tag as its
    // normalized index, and any other tag as 0.
    if (const IParam* param = plug->GetParam(tag)) return param->GetNormalized();
    if (tag == static_cast<int>(BypassParamID())) return plug->IsBypassed() ? 1.0 : 0.0;
    if (tag == static_cast<int>(PresetParamID())) return PresetNormalized(plug->GetCurrentPresetIndex());
    return 0.0;
}

double IPlugVST3::PresetNormalized(int index) const
{
    // Index over last: with five programs, index 3 gives 0.75 and index 7 is clamped to 4, giving
    // 1.0. With a single program the value is always 0.
    const int last = plug->NPresets() - 1;
    return last > 0 ? static_cast<double>(std::clamp(index, 0, last)) / last : 0.0;
}

int32 PLUGIN_API IPlugVST3::getParameterCount()
{
    return NHostParams();
}

tresult PLUGIN_API IPlugVST3::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    return Guarded([&]() -> tresult {
        // A tag equals its index. An index that is neither a core parameter nor the bypass is
        // described as the program parameter.
        if (paramIndex < 0 || paramIndex >= NHostParams()) return kInvalidArgument;
        info = ParameterInfo{};
        info.id = static_cast<ParamID>(paramIndex);
        info.unitId = kRootUnitId;
        if (const IParam* param = plug->GetParam(paramIndex)) {
            ToString128(param->GetNameForHost(), info.title);
            ToString128(param->GetNameForHost(), info.shortTitle);
            ToString128(param->GetLabelForHost(), info.units);
            info.stepCount = param->GetStepCount();
            info.defaultNormalizedValue = param->GetDefaultNormalized();
            info.unitId = UnitOfGroup(param->GetParamGroupForHost());
            info.flags = ParameterInfo::kCanAutomate;
        } else if (info.id == BypassParamID()) {
            ToString128("Bypass", info.title);
            ToString128("Bypass", info.shortTitle);
            info.stepCount = 1;
            info.defaultNormalizedValue = 0.0;
            info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
        } else {
            ToString128("Program", info.title);
            ToString128("Program", info.shortTitle);
            // The step count of NPresets()-1 matches the divisor in PresetNormalized, so each step
            // lands on one program.
            info.stepCount = plug->NPresets() > 1 ? plug->NPresets() - 1 : 0;
            info.defaultNormalizedValue = 0.0;
            info.flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList;
        }
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::getParamStringByValue(ParamID tag, ParamValue valueNormalized, String128 string)
{
    return Guarded([&]() -> tresult {
        if (!string) return kInvalidArgument;
        const double v = Morvane::ClampUnit(valueNormalized);
        if (const IParam* param = plug->GetParam(static_cast<int>(tag))) {
            char text[64];
            // The core formats the plain value that the clamped normalized value maps to.
            param->GetDisplayForHost(param->FromNormalized(v), text, sizeof(text));
            ToString128(text, string);
        } else if (tag == BypassParamID()) {
            ToString128(v >= 0.5 ? "On" : "Off", string);
        } else if (tag == PresetParamID()) {
            // The name shown is that of the program the value steps to, as the queue and
            // setParamNormalized would choose it.
            ToString128(plug->GetPresetName(PresetIndexOfNormalized(v)).c_str(), string);
        } else {
            return kInvalidArgument;
        }
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::getParamValueByString(ParamID tag, TChar* string, ParamValue& valueNormalized)
{
    return Guarded([&]() -> tresult {
        if (!string) return kInvalidArgument;
        char text[256];
        // The host's text is read up to its 128 units and converted to UTF-8 before parsing.
        Utf16ToUtf8(string, 128, text, sizeof(text));
        // Text that does not start with a number names no value.
        const char* end = text;
        const double number = Morvane::ParseDouble(text, &end);
        const bool isNumber = end != text;
        if (const IParam* param = plug->GetParam(static_cast<int>(tag))) {
            // A core value must begin with a number, and its display parser then reads the whole
            // text.
            if (!isNumber) return kResultFalse;
            valueNormalized = param->ToNormalized(param->ValueFromDisplay(text));
        } else if (tag == BypassParamID()) {
            // Bypass accepts exactly "On" or "Off", or any leading number, where 0.5 and above
            // means on.
            const bool on = std::strcmp(text, "On") == 0;
            if (!on && std::strcmp(text, "Off") != 0 && !isNumber) return kResultFalse;
            valueNormalized = on || (isNumber && number >= 0.5) ? 1.0 : 0.0;
        } else if (tag == PresetParamID()) {
            // A program must match a name exactly, and when names repeat the first match wins.
            for (int i = 0; i < plug->NPresets(); ++i) {
                if (plug->GetPresetName(i) == text) {
                    valueNormalized = PresetNormalized(i);
                    return kResultOk;
                }
            }
            return kResultFalse;
        } else {
            return kInvalidArgument;
        }
        return kResultOk;
    });
}

ParamValue PLUGIN_API IPlugVST3::normalizedParamToPlain(ParamID tag, ParamValue valueNormalized)
{
    try {
        const double v = Morvane::ClampUnit(valueNormalized);
        if (const IParam* param = plug->GetParam(static_cast<int>(tag))) return param->FromNormalized(v);
        // The plain value of the program tag is its index. Bypass and unknown tags keep the
        // clamped normalized value.
        if (tag == PresetParamID()) return PresetIndexOfNormalized(v);
        return v;
    } catch (...) {
        return 0.0;
    }
}

ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    try {
        if (const IParam* param = plug->GetParam(static_cast<int>(tag))) return param->ToNormalized(plainValue);
        if (tag == PresetParamID())
            return PresetNormalized(Morvane::SafeToInt(std::floor(Morvane::NanToZero(plainValue) + 0.5)));
        return Morvane::ClampUnit(plainValue);
    } catch (...) {
        return 0.0;
    }
}

ParamValue PLUGIN_API IPlugVST3::getParamNormalized(ParamID tag)
{
    try {
        return HostParamNormalized(static_cast<int>(tag));
    } catch (...) {
        return 0.0;
    }
}

// The host sets a value (its own edit, or echoing one the plug-in reported):
// the value reaches the plug-in as a host change would. A program-change
// value recalls only another program than the current one.
tresult PLUGIN_API IPlugVST3::setParamNormalized(ParamID tag, ParamValue value)
{
    return Guarded([&]() -> tresult {
        const double v = Morvane::ClampUnit(value);
        // These are the same rules the processing queue applies, except that a recalled program
        // restarts the host rather than requeuing its values.
        if (tag < static_cast<ParamID>(NParams())) {
            plug->SetParameterFromHost(static_cast<int>(tag), v);
        } else if (tag == BypassParamID()) {
            plug->SetBypassed(v >= 0.5);
        } else if (tag == PresetParamID()) {
            const int index = PresetIndexOfNormalized(v);
            // The host learns the recalled values as it does after a state restore.
            if (ProgramValueRecalls(index) && plug->RecallPreset(index)) RestartForNewValues();
        } else {
            return kInvalidArgument;
        }
        return kResultOk;
    });
}

// Gestures begun with the old handler end with it.
tresult PLUGIN_API IPlugVST3::setComponentHandler(IComponentHandler* handler)
{
    return Guarded([&]() -> tresult {
        // Setting the same handler again leaves open gestures running.
        if (handler != ComponentHandler()) plug->EndOpenGestures();
        return SingleComponentEffect::setComponentHandler(handler);
    });
}

uint32 PLUGIN_API IPlugVST3::getTailSamples()
{
    try {
        const int tail = plug->TailSamples();
        // The core's infinite tail maps to the SDK's infinite tail, and zero or a negative count
        // reports no tail.
        if (tail == IPlugBase::kInfiniteTail) return kInfiniteTail;
        return tail > 0 ? static_cast<uint32>(tail) : kNoTail;
    } catch (...) {
        return 0;
    }
}

IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name)
{
    try {
        // Only the editor view type is served. The base's CreateEditorView is tried first, and
        // IPlugVST3View is created when it returns none.
        if (!name || std::strcmp(name, ViewType::kEditor) != 0) return nullptr;
        if (IPlugView* view = CreateEditorView()) return view;
        return IPlugVST3View::Create(*this);
    } catch (...) {
        return nullptr;
    }
}

// ---- IUnitInfo ----------------------------------------------------------------------

int32 PLUGIN_API IPlugVST3::getUnitCount()
{
    // The count is the listed groups plus the root unit.
    return static_cast<int32>(unitNames.size() + 1);
}

tresult PLUGIN_API IPlugVST3::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    return Guarded([&]() -> tresult {
        // Index 0 is the root, which carries the program list when programs exist. Index n is
        // unitNames[n-1] with id n, matching UnitOfGroup.
        if (unitIndex < 0 || unitIndex > static_cast<int32>(unitNames.size())) return kInvalidArgument;
        info = UnitInfo{};
        if (unitIndex == 0) {
            info.id = kRootUnitId;
            info.parentUnitId = kNoParentUnitId;
            ToString128("Root", info.name);
            info.programListId = plug->NPresets() > 0 ? kPresetListId : kNoProgramListId;
        } else {
            info.id = unitIndex;
            info.parentUnitId = kRootUnitId;
            ToString128(unitNames[static_cast<std::size_t>(unitIndex - 1)].c_str(), info.name);
            info.programListId = kNoProgramListId;
        }
        return kResultOk;
    });
}

int32 PLUGIN_API IPlugVST3::getProgramListCount()
{
    // One program list exists only when the core has programs.
    return plug->NPresets() > 0 ? 1 : 0;
}

tresult PLUGIN_API IPlugVST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    return Guarded([&]() -> tresult {
        if (listIndex != 0 || plug->NPresets() <= 0) return kInvalidArgument;
        info = ProgramListInfo{};
        info.id = kPresetListId;
        ToString128("Factory Presets", info.name);
        info.programCount = plug->NPresets();
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    return Guarded([&]() -> tresult {
        // Names come straight from the core by index within the one list.
        if (listId != kPresetListId || programIndex < 0 || programIndex >= plug->NPresets() || !name)
            return kInvalidArgument;
        ToString128(plug->GetPresetName(programIndex).c_str(), name);
        return kResultOk;
    });
}

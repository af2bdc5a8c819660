#include "platform/iplug/IPlugVST3.h"

#include "platform/base/Clamp.h"
#include "platform/base/NumberText.h"
#include "platform/iplug/DenormalGuard.h"
#include "platform/iplug/IPlugVST3View.h"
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
using namespace Steinberg::Vst;

namespace {

// Whatever the host hands in, nothing non-finite enters the chain or leaves
// the plug-in, bypassed or not.
template <typename Sample>
Sample FiniteSample(Sample v)
{
    return std::isfinite(v) ? v : Sample(0);
}

// The instance whose process call runs on this thread, if any: what it asks
// of the host then waits for the call's output parameter changes.
thread_local const IPlugVST3* tlsProcessing = nullptr;

class ProcessingScope {
public:
    explicit ProcessingScope(const IPlugVST3* plug) : previous(tlsProcessing) { tlsProcessing = plug; }
    ~ProcessingScope() { tlsProcessing = previous; }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
    const IPlugVST3* previous;
};

template <typename F>
tresult Guarded(F&& f)
{
    try {
        return f();
    } catch (...) {
        return kInternalError;
    }
}

int ChannelCountOf(SpeakerArrangement arr)
{
    return SpeakerArr::getChannelCount(arr);
}

bool SupportedArrangement(SpeakerArrangement arr)
{
    return arr == SpeakerArr::kMono || arr == SpeakerArr::kStereo;
}

void ToString128(const char* text, String128 out)
{
    Utf8ToUtf16(text, out, 128);
}

} // namespace

IPlugVST3::IPlugVST3(const IPlugInstanceInfo&, const IPlugConfig& config) : IPlugBase(config)
{
    const std::size_t n = static_cast<std::size_t>(NHostParams());
    pendingNotify = std::make_unique<std::atomic<bool>[]>(n);
    gestureOpen = std::make_unique<std::atomic<bool>[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
        pendingNotify[i].store(false);
        gestureOpen[i].store(false);
    }
    AddAudioInput("Stereo In", SpeakerArr::kStereo);
    AddAudioOutput("Stereo Out", SpeakerArr::kStereo);
}

IPlugVST3::~IPlugVST3() = default;

bool IPlugVST3::OnAudioThread() const
{
    return tlsProcessing == this;
}

// ---- IPluginBase ----------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::initialize(FUnknown* context)
{
    return Guarded([&]() -> tresult {
        const tresult result = SingleComponentEffect::initialize(context);
        if (result != kResultOk) return result;
        RebuildUnits();
        char name[128] = {};
        IHostApplication* host = nullptr;
        if (context && context->queryInterface(IHostApplication::iid, reinterpret_cast<void**>(&host)) == kResultOk && host) {
            String128 hostName = {};
            if (host->getName(hostName) == kResultOk) Utf16ToUtf8(hostName, 128, name, sizeof(name));
            host->release();
        }
        SetHost(name);
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::terminate()
{
    return Guarded([&]() -> tresult { return SingleComponentEffect::terminate(); });
}

void IPlugVST3::RebuildUnits()
{
    unitNames.clear();
    for (int id = 0; id < NParams(); ++id) {
        const char* group = GetParam(id)->GetParamGroupForHost();
        if (!*group || UnitOfGroup(group) != kRootUnitId) continue;
        unitNames.emplace_back(group);
    }
}

UnitID IPlugVST3::UnitOfGroup(const char* group) const
{
    for (std::size_t i = 0; i < unitNames.size(); ++i) {
        if (unitNames[i] == group) return static_cast<UnitID>(i + 1);
    }
    return kRootUnitId;
}

// ---- IComponent ---------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::setActive(TBool state)
{
    return Guarded([&]() -> tresult {
        SingleComponentEffect::setActive(state);
        SetActive(state != 0);
        DeliverPendingNotifications();
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::getState(IBStream* state)
{
    return Guarded([&]() -> tresult {
        if (!state) return kInvalidArgument;
        ByteChunk chunk;
        {
            IMutexLock lock(Mutex());
            if (!WriteStateChunk(&chunk)) return kResultFalse;
            chunk.PutInt32(IsBypassed() ? 1 : 0);
        }
        int done = 0;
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
tresult PLUGIN_API IPlugVST3::setState(IBStream* state)
{
    return Guarded([&]() -> tresult {
        if (!state) return kInvalidArgument;
        int stateSize = 0;
        {
            IMutexLock lock(Mutex());
            ByteChunk current;
            WriteStateChunk(&current);
            stateSize = current.Size();
        }
        const int wanted = stateSize + 4;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(wanted));
        int got = 0;
        while (got < wanted) {
            int32 read = 0;
            if (state->read(bytes.data() + got, wanted - got, &read) != kResultOk || read <= 0) break;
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
            IMutexLock lock(Mutex());
            if (ReadStateChunk(&chunk, 0) < 0) return kResultFalse;
            SetBypassed(bypass != 0);
            RedrawParamControls();
        }
        if (!OnAudioThread() && ComponentHandler()) ComponentHandler()->restartComponent(kParamValuesChanged);
        return kResultOk;
    });
}

// ---- IAudioProcessor ----------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                                 int32 numOuts)
{
    return Guarded([&]() -> tresult {
        if (numIns != 1 || numOuts != 1 || !inputs || !outputs) return kResultFalse;
        if (!SupportedArrangement(inputs[0]) || !SupportedArrangement(outputs[0])) return kResultFalse;
        if (!LegalIO(ChannelCountOf(inputs[0]), ChannelCountOf(outputs[0]))) return kResultFalse;
        AudioBuses(kInput)[0].arrangement = inputs[0];
        AudioBuses(kOutput)[0].arrangement = outputs[0];
        return kResultTrue;
    });
}

namespace {

// A host block longer than this is no block size but a broken set-up.
constexpr int32 kLargestHostBlock = 1 << 20;
// The plug-in prepares for at most this many frames; longer host blocks are
// processed in slices of it.
constexpr int32 kLargestPreparedBlock = 8192;

} // namespace

// The host's bypass stays as the host set it: a new set-up is no reason to
// switch the plug-in back on.
tresult PLUGIN_API IPlugVST3::setupProcessing(ProcessSetup& setup)
{
    return Guarded([&]() -> tresult {
        if (!std::isfinite(setup.sampleRate) || setup.sampleRate <= 0.0) return kInvalidArgument;
        if (setup.maxSamplesPerBlock <= 0 || setup.maxSamplesPerBlock > kLargestHostBlock) return kInvalidArgument;
        if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kResultFalse;
        const int32 frames = std::min(setup.maxSamplesPerBlock, kLargestPreparedBlock);
        std::vector<double> fresh[4];
        for (auto& buffer : fresh) buffer.assign(static_cast<std::size_t>(frames), 0.0);
        IMutexLock lock(Mutex());
        for (int i = 0; i < 4; ++i) work[i].swap(fresh[i]);
        SetSampleRate(setup.sampleRate);
        SetBlockSize(frames);
        SingleComponentEffect::setupProcessing(setup);
        ApplyStreamFormat();
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::process(ProcessData& data)
{
    return Guarded([&]() -> tresult {
        ProcessingScope scope(this);
        DenormalGuard denormals;
        IMutexLock lock(Mutex());
        ReadProcessContext(data.processContext);
        ApplyParameterChanges(data.inputParameterChanges);
        ProcessAudio(data);
        WritePendingNotifications(data.outputParameterChanges);
        return kResultOk;
    });
}

void IPlugVST3::ReadProcessContext(const ProcessContext* context)
{
    if (!context) return;
    const bool valid = (context->state & ProcessContext::kTempoValid) != 0 && std::isfinite(context->tempo) &&
                       context->tempo > 0.0;
    SetHostTempo(valid ? context->tempo : 0.0);
}

int IPlugVST3::PresetIndexOfNormalized(double normalized) const
{
    const int last = NPresets() - 1;
    if (last <= 0) return 0;
    const int index = Morvane::SteppedValue(Morvane::ClampUnit(normalized), last);
    return std::clamp(index, 0, last);
}

// The last point of each queue wins: one value per parameter and block.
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
        if (queue->getPoint(points - 1, offset, value) != kResultOk) continue;
        value = Morvane::ClampUnit(value);
        const ParamID tag = queue->getParameterId();
        if (tag < static_cast<ParamID>(NParams())) {
            SetParameterFromHost(static_cast<int>(tag), value);
        } else if (tag == BypassParamID()) {
            SetBypassed(value >= 0.5);
        } else if (tag == PresetParamID()) {
            if (RecallPreset(PresetIndexOfNormalized(value))) {
                for (int id = 0; id < NParams(); ++id) NotifyHost(id);
            }
        }
    }
}

void IPlugVST3::ProcessAudio(ProcessData& data)
{
    if (data.numSamples <= 0 || data.numOutputs < 1 || !data.outputs) return;
    AudioBusBuffers& outBus = data.outputs[0];
    const int nOut = std::min<int>(outBus.numChannels, 2);
    if (nOut < 1) return;
    AudioBusBuffers* inBus = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
    const int nIn = inBus ? std::min<int>(inBus->numChannels, 2) : 0;
    outBus.silenceFlags = 0;
    if (data.symbolicSampleSize == kSample64) {
        if (!outBus.channelBuffers64) return;
        ProcessSlices(nIn > 0 ? inBus->channelBuffers64 : nullptr, nIn, outBus.channelBuffers64, nOut, data.numSamples);
    } else {
        if (!outBus.channelBuffers32) return;
        ProcessSlices(nIn > 0 ? inBus->channelBuffers32 : nullptr, nIn, outBus.channelBuffers32, nOut, data.numSamples);
    }
}

// Two channels always reach the plug-in: a mono input is duplicated and a mono
// output takes the left channel. Blocks longer than the prepared size go in
// slices; before any set-up the input passes through.
template <typename Sample>
void IPlugVST3::ProcessSlices(Sample** in, int nIn, Sample** out, int nOut, int nFrames)
{
    for (int c = 0; c < nOut; ++c) {
        if (!out[c]) return;
    }
    if (in) {
        for (int c = 0; c < nIn; ++c) {
            if (!in[c]) nIn = 0;
        }
    }
    if (!in) nIn = 0;
    const int block = std::min<int>(GetBlockSize(), static_cast<int>(work[0].size()));
    if (block <= 0) {
        for (int c = 0; c < nOut; ++c) {
            Sample* dst = out[c];
            if (nIn == 0) std::fill(dst, dst + nFrames, Sample(0));
            else {
                const Sample* src = in[std::min(c, nIn - 1)];
                for (int i = 0; i < nFrames; ++i) dst[i] = FiniteSample(src[i]);
            }
        }
        return;
    }
    double* inputs[2] = {work[0].data(), work[1].data()};
    double* outputs[2] = {work[2].data(), work[3].data()};
    for (int offset = 0; offset < nFrames; offset += block) {
        const int n = std::min(block, nFrames - offset);
        for (int c = 0; c < 2; ++c) {
            if (nIn == 0) {
                std::fill(inputs[c], inputs[c] + n, 0.0);
                continue;
            }
            const Sample* src = in[std::min(c, nIn - 1)] + offset;
            for (int i = 0; i < n; ++i) inputs[c][i] = static_cast<double>(FiniteSample(src[i]));
        }
        if (IsBypassed()) {
            for (int c = 0; c < 2; ++c) std::copy(inputs[c], inputs[c] + n, outputs[c]);
        } else {
            ProcessBlock(inputs, outputs, n);
        }
        for (int c = 0; c < nOut; ++c) {
            Sample* dst = out[c] + offset;
            for (int i = 0; i < n; ++i) dst[i] = static_cast<Sample>(outputs[c][i]);
        }
    }
}

void IPlugVST3::WritePendingNotifications(IParameterChanges* changes)
{
    if (!changes) return;
    for (int tag = 0; tag < NHostParams(); ++tag) {
        if (!pendingNotify[static_cast<std::size_t>(tag)].load(std::memory_order_relaxed)) continue;
        int32 queueIndex = 0;
        IParamValueQueue* queue = changes->addParameterData(static_cast<ParamID>(tag), queueIndex);
        int32 pointIndex = 0;
        if (queue && queue->addPoint(0, HostParamNormalized(tag), pointIndex) == kResultOk) {
            pendingNotify[static_cast<std::size_t>(tag)].store(false, std::memory_order_relaxed);
        }
    }
}

void IPlugVST3::DeliverPendingNotifications()
{
    if (OnAudioThread()) return;
    IComponentHandler* handler = ComponentHandler();
    if (!handler) return;
    for (int tag = 0; tag < NHostParams(); ++tag) {
        if (!pendingNotify[static_cast<std::size_t>(tag)].exchange(false)) continue;
        handler->beginEdit(static_cast<ParamID>(tag));
        handler->performEdit(static_cast<ParamID>(tag), HostParamNormalized(tag));
        handler->endEdit(static_cast<ParamID>(tag));
    }
}

void IPlugVST3::OnIdle()
{
    try {
        DeliverPendingNotifications();
    } catch (...) {
    }
}

uint32 PLUGIN_API IPlugVST3::getProcessContextRequirements()
{
    return IProcessContextRequirements::kNeedTempo;
}

// ---- Host notifications --------------------------------------------------------------

void IPlugVST3::NotifyHost(int tag)
{
    if (tag < 0 || tag >= NHostParams()) return;
    IComponentHandler* handler = ComponentHandler();
    if (OnAudioThread() || !handler) {
        pendingNotify[static_cast<std::size_t>(tag)].store(true, std::memory_order_relaxed);
        return;
    }
    const ParamID id = static_cast<ParamID>(tag);
    const bool inGesture = gestureOpen[static_cast<std::size_t>(tag)].load(std::memory_order_relaxed);
    if (!inGesture) handler->beginEdit(id);
    handler->performEdit(id, HostParamNormalized(tag));
    if (!inGesture) handler->endEdit(id);
}

void IPlugVST3::InformHostOfParamChange(int id, double)
{
    NotifyHost(id);
}

void IPlugVST3::BeginInformHostOfParamChangeImpl(int id)
{
    if (OnAudioThread() || gestureOpen[static_cast<std::size_t>(id)].exchange(true)) return;
    if (IComponentHandler* handler = ComponentHandler()) handler->beginEdit(static_cast<ParamID>(id));
}

void IPlugVST3::EndInformHostOfParamChangeImpl(int id)
{
    if (OnAudioThread() || !gestureOpen[static_cast<std::size_t>(id)].exchange(false)) return;
    if (IComponentHandler* handler = ComponentHandler()) handler->endEdit(static_cast<ParamID>(id));
}

void IPlugVST3::InformHostOfProgramChange()
{
    NotifyHost(static_cast<int>(PresetParamID()));
}

// ---- IEditController ------------------------------------------------------------------

double IPlugVST3::HostParamNormalized(int tag) const
{
    if (const IParam* param = GetParam(tag)) return param->GetNormalized();
    if (tag == static_cast<int>(BypassParamID())) return IsBypassed() ? 1.0 : 0.0;
    if (tag == static_cast<int>(PresetParamID())) return PresetNormalized(GetCurrentPresetIndex());
    return 0.0;
}

double IPlugVST3::PresetNormalized(int index) const
{
    const int last = NPresets() - 1;
    return last > 0 ? static_cast<double>(std::clamp(index, 0, last)) / last : 0.0;
}

int32 PLUGIN_API IPlugVST3::getParameterCount()
{
    return NHostParams();
}

tresult PLUGIN_API IPlugVST3::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    return Guarded([&]() -> tresult {
        if (paramIndex < 0 || paramIndex >= NHostParams()) return kInvalidArgument;
        info = ParameterInfo{};
        info.id = static_cast<ParamID>(paramIndex);
        info.unitId = kRootUnitId;
        if (const IParam* param = GetParam(paramIndex)) {
            ToString128(param->GetNameForHost(), info.title);
            ToString128(param->GetNameForHost(), info.shortTitle);
            ToString128(param->GetLabelForHost(), info.units);
            info.stepCount = 0;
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
            info.stepCount = NPresets() > 1 ? NPresets() - 1 : 0;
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
        if (const IParam* param = GetParam(static_cast<int>(tag))) {
            char text[64];
            param->GetDisplayForHost(param->FromNormalized(v), text, sizeof(text));
            ToString128(text, string);
        } else if (tag == BypassParamID()) {
            ToString128(v >= 0.5 ? "On" : "Off", string);
        } else if (tag == PresetParamID()) {
            ToString128(GetPresetName(PresetIndexOfNormalized(v)), string);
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
        Utf16ToUtf8(string, 128, text, sizeof(text));
        if (const IParam* param = GetParam(static_cast<int>(tag))) {
            valueNormalized = param->ToNormalized(param->ValueFromDisplay(text));
        } else if (tag == BypassParamID()) {
            const bool on = std::strcmp(text, "On") == 0 || Morvane::ParseDouble(text) >= 0.5;
            valueNormalized = on ? 1.0 : 0.0;
        } else if (tag == PresetParamID()) {
            for (int i = 0; i < NPresets(); ++i) {
                if (std::strcmp(GetPresetName(i), text) == 0) {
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
        if (const IParam* param = GetParam(static_cast<int>(tag))) return param->FromNormalized(v);
        if (tag == PresetParamID()) return PresetIndexOfNormalized(v);
        return v;
    } catch (...) {
        return 0.0;
    }
}

ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    try {
        if (const IParam* param = GetParam(static_cast<int>(tag))) return param->ToNormalized(plainValue);
        if (tag == PresetParamID()) return PresetNormalized(Morvane::SafeToInt(std::floor(Morvane::NanToZero(plainValue) + 0.5)));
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
// value that names the current preset is such an echo and recalls nothing.
tresult PLUGIN_API IPlugVST3::setParamNormalized(ParamID tag, ParamValue value)
{
    return Guarded([&]() -> tresult {
        const double v = Morvane::ClampUnit(value);
        if (tag < static_cast<ParamID>(NParams())) {
            SetParameterFromHost(static_cast<int>(tag), v);
        } else if (tag == BypassParamID()) {
            SetBypassed(v >= 0.5);
        } else if (tag == PresetParamID()) {
            const int index = PresetIndexOfNormalized(v);
            // The host learns the recalled values as it does after a state restore.
            if (index != GetCurrentPresetIndex() && RecallPreset(index) && !OnAudioThread() && ComponentHandler()) {
                ComponentHandler()->restartComponent(kParamValuesChanged);
            }
        } else {
            return kInvalidArgument;
        }
        return kResultOk;
    });
}

IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name)
{
    try {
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
    return static_cast<int32>(unitNames.size() + 1);
}

tresult PLUGIN_API IPlugVST3::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    return Guarded([&]() -> tresult {
        if (unitIndex < 0 || unitIndex > static_cast<int32>(unitNames.size())) return kInvalidArgument;
        info = UnitInfo{};
        if (unitIndex == 0) {
            info.id = kRootUnitId;
            info.parentUnitId = kNoParentUnitId;
            ToString128("Root", info.name);
            info.programListId = NPresets() > 0 ? kPresetListId : kNoProgramListId;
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
    return NPresets() > 0 ? 1 : 0;
}

tresult PLUGIN_API IPlugVST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    return Guarded([&]() -> tresult {
        if (listIndex != 0 || NPresets() <= 0) return kInvalidArgument;
        info = ProgramListInfo{};
        info.id = kPresetListId;
        ToString128("Factory Presets", info.name);
        info.programCount = NPresets();
        return kResultOk;
    });
}

tresult PLUGIN_API IPlugVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    return Guarded([&]() -> tresult {
        if (listId != kPresetListId || programIndex < 0 || programIndex >= NPresets() || !name) return kInvalidArgument;
        ToString128(GetPresetName(programIndex), name);
        return kResultOk;
    });
}

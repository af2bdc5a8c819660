#include "FuzzPlugin.h"

#include "platform/iplug/IPlugVST3.h"
#include "plugin/SkarnFx.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

// The module's entry, linked in as a host finds it in the module.
extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace SkarnFuzz {

namespace {

constexpr std::size_t kStreamPiece = 1021;
constexpr double kRate = 44100.0;
constexpr int kCurvePoints = 512;
constexpr int kStateDoubles = kCurvePoints + FuzzPlugin::kParameterCount;
constexpr std::size_t kStateBytes = 4 + 8 * kStateDoubles + 4;

template <typename I>
I* Query(FUnknown* from)
{
    void* obj = nullptr;
    if (!from || from->queryInterface(I::iid, &obj) != kResultOk) return nullptr;
    return static_cast<I*>(obj);
}

// The SDK's host application counts no references: one lives for the run.
FUnknown* HostContext()
{
    static HostApplication host;
    return &host;
}

void Require(bool ok, const char* what)
{
    if (!ok) throw std::runtime_error(what);
}

} // namespace

FuzzPlugin::FuzzPlugin()
{
    IPluginFactory* factory = GetPluginFactory();
    Require(factory, "GetPluginFactory");
    PClassInfo info{};
    Require(factory->getClassInfo(0, &info) == kResultOk, "getClassInfo");
    void* obj = nullptr;
    Require(factory->createInstance(info.cid, IComponent::iid, &obj) == kResultOk && obj, "createInstance");
    factory->release();
    component = static_cast<IComponent*>(obj);
    Require(component->initialize(HostContext()) == kResultOk, "initialize");
    processor = Query<IAudioProcessor>(component);
    controller = Query<IEditController>(component);
    auto* adapter = dynamic_cast<IPlugVST3*>(processor);
    instance = adapter ? dynamic_cast<SkarnFx*>(&adapter->Plug()) : nullptr;
    Require(processor && controller && instance, "interfaces");

    SpeakerArrangement in = SpeakerArr::kStereo;
    SpeakerArrangement out = SpeakerArr::kStereo;
    processor->setBusArrangements(&in, 1, &out, 1);
    ProcessSetup setup{kRealtime, kSample32, kBlockFrames, kRate};
    Require(processor->setupProcessing(setup) == kResultOk, "setupProcessing");
    component->activateBus(kAudio, kInput, 0, true);
    component->activateBus(kAudio, kOutput, 0, true);
    Require(component->setActive(true) == kResultOk, "setActive");
    processor->setProcessing(true);

    // A fixed, loud noise that reaches every stage.
    std::uint32_t seed = 12345;
    for (int c = 0; c < 2; ++c) {
        input[c].resize(kBlockFrames);
        output[c].resize(kBlockFrames);
        for (float& s : input[c]) {
            seed = seed * 1664525u + 1013904223u;
            s = static_cast<float>(static_cast<std::int32_t>(seed) / 2147483648.0);
        }
    }
}

FuzzPlugin::~FuzzPlugin()
{
    processor->setProcessing(false);
    component->setActive(false);
    component->terminate();
    controller->release();
    processor->release();
    component->release();
}

std::vector<std::uint8_t> FuzzPlugin::GetState()
{
    MemoryStream stream;
    if (component->getState(&stream) != kResultOk) return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.getData());
    return std::vector<std::uint8_t>(bytes, bytes + stream.getSize());
}

tresult FuzzPlugin::SetState(const std::uint8_t* data, std::size_t size)
{
    PieceStream stream(data, size, kStreamPiece);
    const tresult result = component->setState(&stream);
    if (result == kResultOk) {
        int64 start = 0;
        stream.seek(0, IBStream::kIBSeekSet, &start);
        controller->setComponentState(&stream);
    }
    return result;
}

bool FuzzPlugin::StateIsSound(const std::vector<std::uint8_t>& state)
{
    if (state.size() != kStateBytes) return false;
    for (int i = 0; i < kStateDoubles; ++i) {
        double v = 0.0;
        std::memcpy(&v, state.data() + 4 + 8 * i, sizeof v);
        if (!std::isfinite(v)) return false;
        if (i >= kCurvePoints && (v < 0.0 || v > 1.0)) return false;
    }
    return true;
}

double FuzzPlugin::StateParameter(const std::vector<std::uint8_t>& state, int id)
{
    double v = 0.0;
    std::memcpy(&v, state.data() + 4 + 8 * (kCurvePoints + id), sizeof v);
    return v;
}

bool FuzzPlugin::ParametersInRange()
{
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) != kResultOk) return false;
        const double v = controller->getParamNormalized(info.id);
        if (!std::isfinite(v) || v < 0.0 || v > 1.0) return false;
    }
    return true;
}

bool FuzzPlugin::ProcessIsFinite()
{
    float* in[2] = {input[0].data(), input[1].data()};
    float* out[2] = {output[0].data(), output[1].data()};
    AudioBusBuffers inBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = in;
    AudioBusBuffers outBus{};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = out;
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = kBlockFrames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    if (processor->process(data) != kResultOk) return false;
    for (const auto& channel : output) {
        for (float s : channel) {
            if (!std::isfinite(s)) return false;
        }
    }
    return true;
}

tresult PLUGIN_API PieceStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0) return kInvalidArgument;
    const std::size_t n = std::min({static_cast<std::size_t>(numBytes), pieceSize, size - position});
    if (n > 0) std::memcpy(buffer, data + position, n);
    position += n;
    if (numBytesRead) *numBytesRead = static_cast<int32>(n);
    return kResultOk;
}

tresult PLUGIN_API PieceStream::write(void*, int32, int32* numBytesWritten)
{
    if (numBytesWritten) *numBytesWritten = 0;
    return kResultFalse;
}

tresult PLUGIN_API PieceStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur) base = static_cast<int64>(position);
    if (mode == kIBSeekEnd) base = static_cast<int64>(size);
    const int64 target = base + pos;
    if (target < 0 || target > static_cast<int64>(size)) return kInvalidArgument;
    position = static_cast<std::size_t>(target);
    if (result) *result = target;
    return kResultOk;
}

tresult PLUGIN_API PieceStream::tell(int64* pos)
{
    if (!pos) return kInvalidArgument;
    *pos = static_cast<int64>(position);
    return kResultOk;
}

tresult PLUGIN_API PieceStream::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IBStream::iid)) {
        *obj = static_cast<IBStream*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace SkarnFuzz

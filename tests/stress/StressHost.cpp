#include "StressHost.h"

#include "platform/iplug/IPlugVST3.h"
#include "plugin/SkarnFx.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <stdexcept>

// The module's entry, linked in as a host finds it in the module.
extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace SkarnStress {

namespace {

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

template <typename T, typename I>
tresult Answer(T* self, const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, I::iid)) {
        *obj = static_cast<I*>(self);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace

tresult PLUGIN_API FixedQueue::getPoint(int32 index, int32& offset, ParamValue& value)
{
    if (index < 0 || index >= count) return kInvalidArgument;
    offset = offsets[static_cast<std::size_t>(index)];
    value = values[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API FixedQueue::addPoint(int32 offset, ParamValue value, int32& index)
{
    if (count >= kMaxPoints) return kResultFalse;
    offsets[static_cast<std::size_t>(count)] = offset;
    values[static_cast<std::size_t>(count)] = value;
    index = count++;
    return kResultOk;
}

tresult PLUGIN_API FixedQueue::queryInterface(const TUID iid, void** obj)
{
    return Answer<FixedQueue, IParamValueQueue>(this, iid, obj);
}

IParamValueQueue* PLUGIN_API FixedChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= count) return nullptr;
    return &queues[static_cast<std::size_t>(index)];
}

IParamValueQueue* PLUGIN_API FixedChanges::addParameterData(const ParamID& id, int32& index)
{
    for (int32 i = 0; i < count; ++i) {
        if (queues[static_cast<std::size_t>(i)].id == id) {
            index = i;
            return &queues[static_cast<std::size_t>(i)];
        }
    }
    if (count >= kMaxQueues) return nullptr;
    FixedQueue& queue = queues[static_cast<std::size_t>(count)];
    queue.id = id;
    queue.count = 0;
    index = count++;
    return &queue;
}

tresult PLUGIN_API FixedChanges::queryInterface(const TUID iid, void** obj)
{
    return Answer<FixedChanges, IParameterChanges>(this, iid, obj);
}

void FixedChanges::Add(ParamID id, int32 offset, double value)
{
    int32 index = 0;
    if (IParamValueQueue* queue = addParameterData(id, index)) queue->addPoint(offset, value, index);
}

tresult PLUGIN_API CountingHandler::queryInterface(const TUID iid, void** obj)
{
    return Answer<CountingHandler, IComponentHandler>(this, iid, obj);
}

tresult CountingHandler::Note()
{
    calls.fetch_add(1, std::memory_order_relaxed);
    if (std::this_thread::get_id() == audioThread.load()) callsFromAudioThread.fetch_add(1);
    return kResultOk;
}

StressPlugin::StressPlugin(double sampleRate) : rate(sampleRate)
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
    controller->setComponentHandler(&handler);

    SpeakerArrangement in = SpeakerArr::kStereo;
    SpeakerArrangement out = SpeakerArr::kStereo;
    processor->setBusArrangements(&in, 1, &out, 1);
    ProcessSetup setup{kRealtime, kSample32, kBlockFrames, rate};
    Require(processor->setupProcessing(setup) == kResultOk, "setupProcessing");
    component->activateBus(kAudio, kInput, 0, true);
    component->activateBus(kAudio, kOutput, 0, true);
    Require(component->setActive(true) == kResultOk, "setActive");
    processor->setProcessing(true);
}

StressPlugin::~StressPlugin()
{
    processor->setProcessing(false);
    component->setActive(false);
    component->terminate();
    controller->release();
    processor->release();
    component->release();
}

bool StressPlugin::Process(float* const* in, float* const* out, FixedChanges& changes, double tempo)
{
    AudioBusBuffers inBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = const_cast<float**>(in);
    AudioBusBuffers outBus{};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = const_cast<float**>(out);
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
    context.sampleRate = rate;
    context.tempo = tempo;
    context.projectTimeSamples = projectTime;
    FixedChanges outputChanges;
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = kBlockFrames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = &changes;
    data.outputParameterChanges = &outputChanges;
    data.processContext = &context;
    projectTime += kBlockFrames;
    return processor->process(data) == kResultOk;
}

std::vector<std::uint8_t> StressPlugin::GetState()
{
    MemoryStream stream;
    if (component->getState(&stream) != kResultOk) return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.getData());
    return std::vector<std::uint8_t>(bytes, bytes + stream.getSize());
}

bool StressPlugin::SetState(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> copy = bytes;
    MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
    return component->setState(&stream) == kResultOk;
}

} // namespace SkarnStress

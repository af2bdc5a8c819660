/*
 * Makes one plug-in through the factory linked into the program and brings it to processing in a
 * host's order: initialize, query the processor and the controller from the component, set the
 * buses, setupProcessing, activate the buses, setActive, setProcessing. The destructor undoes
 * these steps in reverse and releases the three interfaces. A required step that fails throws
 * std::runtime_error naming that step.
 */
#include "InProcessPlugin.h"

#include "platform/iplug/IPlugVST3.h"
#include "plugin/SkarnFx.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <stdexcept>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Resolved from the plug-in module linked into the test program.
extern "C" IPluginFactory* PLUGIN_API GetPluginFactory();

namespace SkarnTest {

namespace {

template <typename I>
I* Query(FUnknown* from)
{
    void* obj = nullptr;
    // A null source and a refused query both give nullptr. A successful query adds a reference,
    // which the destructor releases.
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

InProcessPlugin::InProcessPlugin(double sampleRate, int maxBlock, IComponentHandler* handler)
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
    // The instance is reached through the adapter class. If the processor is not that adapter,
    // instance stays null and the Require below throws.
    auto* adapter = dynamic_cast<IPlugVST3*>(processor);
    instance = adapter ? dynamic_cast<SkarnFx*>(&adapter->Plug()) : nullptr;
    Require(processor && controller && instance, "interfaces");
    if (handler) controller->setComponentHandler(handler);

    SpeakerArrangement in = SpeakerArr::kStereo;
    SpeakerArrangement out = SpeakerArr::kStereo;
    processor->setBusArrangements(&in, 1, &out, 1);
    // Realtime 32-bit processing, where maxBlock is the most frames one process call may carry.
    ProcessSetup setup{kRealtime, kSample32, maxBlock, sampleRate};
    Require(processor->setupProcessing(setup) == kResultOk, "setupProcessing");
    component->activateBus(kAudio, kInput, 0, true);
    component->activateBus(kAudio, kOutput, 0, true);
    Require(component->setActive(true) == kResultOk, "setActive");
    processor->setProcessing(true);
}

InProcessPlugin::~InProcessPlugin()
{
    processor->setProcessing(false);
    component->setActive(false);
    component->terminate();
    controller->release();
    processor->release();
    component->release();
}

std::vector<std::uint8_t> InProcessPlugin::GetState()
{
    MemoryStream stream;
    // The stream's bytes are copied out before the stream goes out of scope.
    if (component->getState(&stream) != kResultOk) return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.getData());
    return std::vector<std::uint8_t>(bytes, bytes + stream.getSize());
}

} // namespace SkarnTest

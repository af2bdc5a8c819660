/*
 * Hosts a VST 3 module in-process for tests. Vst3TestHost opens the bundle's shared library, runs
 * its entry point and takes its factory. CreatePlugin builds a Vst3Plugin from a factory class and
 * creates a separate edit controller when the component is not one itself. Vst3Plugin follows the
 * host order of Prepare, SetActive, SetProcessing and then process calls, and Terminate undoes
 * these steps in reverse. Each process call passes the queued input changes, collects the output
 * changes, and marks the RecordingComponentHandler as inside processing, so calls that arrive
 * meanwhile are counted.
 */
#include "Vst3TestHost.h"

#include "ProcessCall.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace SkarnTest {

namespace {

bool Is(const TUID a, const TUID b)
{
    // Compares the 16-byte interface ids with the SDK's own comparison.
    return FUnknownPrivate::iidEqual(a, b);
}

template <typename I>
I* Query(FUnknown* from)
{
    if (!from) return nullptr;
    void* obj = nullptr;
    // A successful queryInterface adds a reference, so every pointer returned here must be
    // released; Terminate does this through ReleaseInto.
    if (from->queryInterface(I::iid, &obj) != kResultOk) return nullptr;
    return static_cast<I*>(obj);
}

template <typename I>
void ReleaseInto(I*& p)
{
    if (p) p->release();
    p = nullptr;
}

std::string Narrow(const String128 text)
{
    // The zero fill keeps the ASCII result terminated even when toAscii writes nothing.
    char buffer[256] = {};
    UString(const_cast<char16*>(text), 128).toAscii(buffer, sizeof(buffer));
    return buffer;
}

} // namespace

// ---- RecordingComponentHandler ------------------------------------------------------

void RecordingComponentHandler::Record(const Edit& edit)
{
    // Checked before the lock is taken: processing is an atomic flag that the process call sets,
    // possibly on another thread.
    if (processing.load()) ++callsDuringProcess;
    std::lock_guard<std::mutex> lock(mutex);
    edits.push_back(edit);
}

tresult PLUGIN_API RecordingComponentHandler::beginEdit(ParamID id)
{
    Record({'b', id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit(ParamID id, ParamValue value)
{
    Record({'p', id, value});
    std::function<void()> react;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The reaction is moved out and cleared under the lock, then run outside it. This way it
        // fires once, and it can itself record edits or set a new reaction without locking the
        // mutex twice.
        react = std::move(onPerform);
        onPerform = nullptr;
    }
    if (react) react();
    return kResultOk;
}

void RecordingComponentHandler::OnNextPerform(std::function<void()> react)
{
    std::lock_guard<std::mutex> lock(mutex);
    onPerform = std::move(react);
}

tresult PLUGIN_API RecordingComponentHandler::endEdit(ParamID id)
{
    Record({'e', id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::restartComponent(int32 flags)
{
    if (processing.load()) ++callsDuringProcess;
    std::lock_guard<std::mutex> lock(mutex);
    restarts.push_back(flags);
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::queryInterface(const TUID iid, void** obj)
{
    // Answers only for FUnknown and IComponentHandler and adds a reference as the COM-style
    // contract requires. Any other id gets null and kNoInterface.
    if (Is(iid, FUnknown::iid) || Is(iid, IComponentHandler::iid)) {
        addRef();
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

std::vector<RecordingComponentHandler::Edit> RecordingComponentHandler::Edits()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Returns a copy so a test can read it while the plug-in keeps recording.
    return edits;
}

std::vector<int32> RecordingComponentHandler::Restarts()
{
    std::lock_guard<std::mutex> lock(mutex);
    return restarts;
}

void RecordingComponentHandler::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    edits.clear();
    restarts.clear();
}

// ---- Vst3Plugin -------------------------------------------------------------------------

Vst3Plugin::~Vst3Plugin()
{
    Terminate();
}

void Vst3Plugin::Terminate()
{
    // A null component means the plug-in was never created or is already terminated, which makes
    // repeated calls harmless.
    if (!component) return;
    if (processingOn && processor) processor->setProcessing(false);
    processingOn = false;
    if (active) component->setActive(false);
    active = false;
    if (controller) controller->setComponentHandler(nullptr);
    // A controller reached through the component is the component itself, which
    // component->terminate covers. Only a separately created controller needs its own terminate.
    if (separateController && controller) controller->terminate();
    component->terminate();
    ReleaseInto(units);
    ReleaseInto(controller);
    ReleaseInto(processor);
    ReleaseInto(component);
    // Drops the reference to the host application that CreatePlugin added.
    ReleaseInto(hostContext);
}

bool Vst3Plugin::Prepare(double rate, int maxBlock, int32 size, int channelCount)
{
    channels = channelCount;
    sampleSize = size;
    sampleRate = rate;
    // Any count other than 1 is taken as stereo.
    SpeakerArrangement arr = channelCount == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    SpeakerArrangement in = arr;
    SpeakerArrangement out = arr;
    if (processor->setBusArrangements(&in, 1, &out, 1) != kResultTrue) return false;
    // ProcessSetup fields in order: process mode, symbolic sample size, maximum block size, sample
    // rate.
    ProcessSetup setup{kRealtime, size, maxBlock, rate};
    if (processor->setupProcessing(setup) != kResultOk) return false;
    component->activateBus(kAudio, kInput, 0, true);
    component->activateBus(kAudio, kOutput, 0, true);
    return true;
}

bool Vst3Plugin::SetActive(bool on)
{
    // active changes only when the component accepts, so Terminate deactivates only what was
    // activated.
    if (component->setActive(on) != kResultOk) return false;
    active = on;
    return true;
}

bool Vst3Plugin::SetProcessing(bool on)
{
    const tresult result = processor->setProcessing(on);
    // kNotImplemented is accepted as success, so a plug-in that does not implement setProcessing
    // still runs.
    if (result != kResultOk && result != kNotImplemented) return false;
    processingOn = on;
    return true;
}

void Vst3Plugin::QueueParameter(ParamID id, double value, int32 sampleOffset)
{
    inputChanges.Add(id, value, sampleOffset);
}

template <typename Sample>
tresult Vst3Plugin::ProcessSamples(const Sample* const* in, Sample* const* out, int n)
{
    std::vector<Sample> silence;
    std::vector<const Sample*> inPtrs(static_cast<std::size_t>(channels));
    if (!in) {
        // With no input, every channel points at one shared zero buffer of n samples. The buffer
        // has at least one sample, so data() is valid even for n = 0.
        silence.assign(static_cast<std::size_t>(n > 0 ? n : 1), Sample(0));
        for (auto& p : inPtrs) p = silence.data();
    } else {
        for (int c = 0; c < channels; ++c) inPtrs[static_cast<std::size_t>(c)] = in[c];
    }
    ProcessCall<Sample> call(inPtrs.data(), out, n, channels);
    call.WithChanges(&inputChanges, &outputChanges);
    if (sendContext) call.WithContext(sampleRate, tempo);
    // Project time advances by n after each call: three 512-frame calls give 0, 512, 1024.
    call.context.projectTimeSamples = projectTime;
    // Output changes are cleared before the call so that OutputChanges holds only this call's
    // changes. Input changes are cleared after it, so a queued change reaches exactly one call.
    outputChanges.Clear();
    // The flag brackets only the plug-in's process call, so handler calls made outside it are not
    // counted.
    handler.processing = true;
    const tresult result = call.Run(processor);
    handler.processing = false;
    inputChanges.Clear();
    projectTime += n;
    return result;
}

tresult Vst3Plugin::Process(const float* const* in, float* const* out, int n)
{
    return ProcessSamples<float>(in, out, n);
}

tresult Vst3Plugin::Process64(const double* const* in, double* const* out, int n)
{
    return ProcessSamples<double>(in, out, n);
}

tresult Vst3Plugin::Flush()
{
    // Zero samples and no bus buffers: only the parameter changes travel. Input changes are
    // cleared after it, as in a normal process call.
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = sampleSize;
    data.numSamples = 0;
    data.inputParameterChanges = &inputChanges;
    data.outputParameterChanges = &outputChanges;
    outputChanges.Clear();
    handler.processing = true;
    const tresult result = processor->process(data);
    handler.processing = false;
    inputChanges.Clear();
    return result;
}

std::vector<std::uint8_t> Vst3Plugin::GetState()
{
    MemoryStream stream;
    // An empty vector stands for a failed getState.
    if (component->getState(&stream) != kResultOk) return {};
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream.getData());
    return std::vector<std::uint8_t>(data, data + stream.getSize());
}

bool Vst3Plugin::SetState(const std::vector<std::uint8_t>& bytes)
{
    // The stream wants writable memory, so it reads from a local copy rather than from the
    // caller's bytes.
    std::vector<std::uint8_t> copy = bytes;
    MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
    if (component->setState(&stream) != kResultOk) return false;
    if (separateController) {
        int64 position = 0;
        // Rewound so that the separate controller reads the same state from its start after the
        // component has consumed it.
        stream.seek(0, IBStream::kIBSeekSet, &position);
        return controller->setComponentState(&stream) == kResultOk;
    }
    return true;
}

int Vst3Plugin::ParameterCount() const
{
    return controller->getParameterCount();
}

ParameterInfo Vst3Plugin::ParameterInfoAt(int index) const
{
    ParameterInfo info{};
    controller->getParameterInfo(index, info);
    return info;
}

std::string Vst3Plugin::ParameterText(ParamID id, double normalized) const
{
    String128 text = {};
    // "<error>" marks a value the controller refused to format, so tests can tell it from real
    // text.
    if (controller->getParamStringByValue(id, normalized, text) != kResultOk) return "<error>";
    return Narrow(text);
}

std::string Vst3Plugin::ParameterTitle(int index) const
{
    return Narrow(ParameterInfoAt(index).title);
}

// ---- Vst3TestHost ------------------------------------------------------------------------

Vst3TestHost::Vst3TestHost() : hostApplication(new HostApplication()) {}

Vst3TestHost::~Vst3TestHost()
{
    Unload();
    // The SDK's host application does not count references: it is deleted.
    delete static_cast<HostApplication*>(hostApplication);
}

std::string Vst3TestHost::LibraryOfBundle(const std::string& bundlePath)
{
    // Example: "/build/Skarn.vst3/" loses its trailing slash, the name becomes "Skarn", and the
    // result is /build/Skarn.vst3/Contents/x86_64-linux/Skarn.so.
    std::string bundle = bundlePath;
    while (!bundle.empty() && bundle.back() == '/') bundle.pop_back();
    const std::size_t slash = bundle.find_last_of('/');
    std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
    // Everything from the last ".vst3" on is removed. A name without it is used whole.
    const std::size_t dot = name.rfind(".vst3");
    if (dot != std::string::npos) name.erase(dot);
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

bool Vst3TestHost::Load(const std::string& bundlePath)
{
    Unload();
    const std::string path = LibraryOfBundle(bundlePath);
    // RTLD_NOW resolves every symbol at load, so a missing symbol fails here. RTLD_LOCAL keeps the
    // module's symbols out of the global namespace.
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* message = dlerror();
        error = message ? message : "dlopen failed";
        return false;
    }
    using EntryFunction = bool (*)(void*);
    using FactoryFunction = IPluginFactory* (*)();
    auto entry = reinterpret_cast<EntryFunction>(dlsym(library, "ModuleEntry"));
    auto getFactory = reinterpret_cast<FactoryFunction>(dlsym(library, "GetPluginFactory"));
    // ModuleEntry gets the library handle and must return true before the factory is asked for.
    // When entry is missing or fails, the library is closed directly without ModuleExit.
    if (!entry || !getFactory || !entry(library)) {
        error = "module entry missing or failed";
        dlclose(library);
        library = nullptr;
        return false;
    }
    factory = getFactory();
    if (!factory) {
        error = "no factory";
        // Entry succeeded at this point, so Unload runs ModuleExit before closing the library.
        Unload();
        return false;
    }
    return true;
}

void Vst3TestHost::Unload()
{
    // The factory is released before ModuleExit and dlclose, because its code lives in the
    // library.
    if (factory) factory->release();
    factory = nullptr;
    if (!library) return;
    using ExitFunction = bool (*)();
    // ModuleExit is called only when the library exports it.
    if (auto exitModule = reinterpret_cast<ExitFunction>(dlsym(library, "ModuleExit"))) exitModule();
    dlclose(library);
    library = nullptr;
}

void Vst3TestHost::ReleaseFactory()
{
    if (factory) factory->release();
    factory = nullptr;
}

void* Vst3TestHost::Symbol(const char* name) const
{
    return library ? dlsym(library, name) : nullptr;
}

std::pair<std::uintptr_t, std::uintptr_t> Vst3TestHost::CodeSpan() const
{
    link_map* map = nullptr;
    // dlinfo gives the library's link_map. Its load base and name identify the library among all
    // loaded objects.
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) return {0, 0};
    struct Search {
        const link_map* map;
        std::uintptr_t begin = UINTPTR_MAX;
        std::uintptr_t end = 0;
    } search{map};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            // Objects whose base or name differ are skipped; returning 1 ends the walk at the
            // match.
            if (info->dlpi_addr != s->map->l_addr || !info->dlpi_name || std::strcmp(info->dlpi_name, s->map->l_name))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                // Only PT_LOAD segments occupy memory, and the span runs from the lowest start to
                // the highest end. E.g. segments at base+0x0 of size 0x1000 and at base+0x3000 of
                // size 0x500 give [base, base+0x3500).
                if (segment.p_type != PT_LOAD) continue;
                const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                s->begin = std::min(s->begin, start);
                s->end = std::max(s->end, start + segment.p_memsz);
            }
            return 1;
        },
        &search);
    // end > begin only when a loadable segment was found; otherwise the result is {0, 0}, as for
    // no library.
    return search.end > search.begin ? std::make_pair(search.begin, search.end)
                                     : std::make_pair(std::uintptr_t{0}, std::uintptr_t{0});
}

std::unique_ptr<Vst3Plugin> Vst3TestHost::CreatePlugin(int classIndex)
{
    if (!factory) return nullptr;
    PClassInfo info{};
    if (factory->getClassInfo(classIndex, &info) != kResultOk) return nullptr;
    void* obj = nullptr;
    // The instance arrives with one reference, which plugin->component now owns and Terminate
    // releases.
    if (factory->createInstance(info.cid, IComponent::iid, &obj) != kResultOk || !obj) return nullptr;
    std::unique_ptr<Vst3Plugin> plugin(new Vst3Plugin());
    plugin->component = static_cast<IComponent*>(obj);
    // The plugin's hostContext holds its own reference to the host application.
    hostApplication->addRef();
    plugin->hostContext = hostApplication;
    if (plugin->component->initialize(hostApplication) != kResultOk) return nullptr;
    plugin->processor = Query<IAudioProcessor>(plugin->component);
    plugin->controller = Query<IEditController>(plugin->component);
    // The component may implement the controller itself. Otherwise the controller class it names
    // is created and initialised separately, which Terminate and SetState take into account.
    if (!plugin->controller) {
        TUID controllerId;
        if (plugin->component->getControllerClassId(controllerId) == kResultOk &&
            factory->createInstance(controllerId, IEditController::iid, &obj) == kResultOk) {
            plugin->controller = static_cast<IEditController*>(obj);
            plugin->separateController = true;
            plugin->controller->initialize(hostApplication);
        }
    }
    // When either interface is missing, or initialize failed above, the plugin is dropped, and its
    // destructor runs Terminate on what was already set up.
    if (!plugin->processor || !plugin->controller) return nullptr;
    plugin->units = Query<IUnitInfo>(plugin->controller);
    // The handler lives inside the Vst3Plugin, so Terminate detaches it before the plugin is
    // destroyed.
    plugin->controller->setComponentHandler(&plugin->handler);
    return plugin;
}

} // namespace SkarnTest

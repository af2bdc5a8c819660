#pragma once

#include "FixedParameterChanges.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace SkarnTest {

// Records what the plug-in tells the host, and from which thread.
class RecordingComponentHandler : public Steinberg::Vst::IComponentHandler {
public:
    struct Edit {
        char kind; // 'b' begin, 'p' perform, 'e' end
        Steinberg::Vst::ParamID id;
        double value;
    };

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++refs; }
    Steinberg::uint32 PLUGIN_API release() override { return --refs; }

    std::vector<Edit> Edits();
    // Runs once, inside the next performEdit (on the thread that makes it),
    // as a host that reacts at once: closes the editor, say.
    void OnNextPerform(std::function<void()> react);
    std::vector<Steinberg::int32> Restarts();
    void Clear();
    // Calls that arrived while a process call of this host was running.
    int CallsDuringProcess() const { return callsDuringProcess.load(); }

    std::atomic<bool> processing{false};

private:
    void Record(const Edit& edit);

    std::mutex mutex;
    std::vector<Edit> edits;
    std::vector<Steinberg::int32> restarts;
    std::function<void()> onPerform;
    std::atomic<int> callsDuringProcess{0};
    std::atomic<Steinberg::uint32> refs{1};
};

// One plug-in instance driven as a host drives it.
class Vst3Plugin {
public:
    ~Vst3Plugin();
    Vst3Plugin(const Vst3Plugin&) = delete;
    Vst3Plugin& operator=(const Vst3Plugin&) = delete;

    Steinberg::Vst::IComponent* Component() const { return component; }
    Steinberg::Vst::IAudioProcessor* Processor() const { return processor; }
    Steinberg::Vst::IEditController* Controller() const { return controller; }
    Steinberg::Vst::IUnitInfo* Units() const { return units; }
    RecordingComponentHandler& Handler() { return handler; }

    // Bus arrangement (mono or stereo both ways), set-up, bus activation,
    // activation and processing state, in the order a host uses.
    bool Prepare(double sampleRate, int maxBlock, Steinberg::int32 sampleSize = Steinberg::Vst::kSample32,
                 int channels = 2);
    bool SetActive(bool on);
    bool SetProcessing(bool on);

    // A change for the next process call.
    void QueueParameter(Steinberg::Vst::ParamID id, double value, Steinberg::int32 sampleOffset = 0);
    // The tempo sent with every process call; 0 sends a context without a valid tempo.
    void SetTempo(double bpm) { tempo = bpm; }
    void SetSendContext(bool send) { sendContext = send; }

    // Processes n frames of `channels` channels (the Prepare count). Buffers
    // are planar; in may be null for silence. Returns the process result.
    Steinberg::tresult Process(const float* const* in, float* const* out, int n);
    Steinberg::tresult Process64(const double* const* in, double* const* out, int n);
    // A call with no samples and no buffers, carrying only parameter changes.
    Steinberg::tresult Flush();
    // The output parameter changes of the last process call.
    FixedChanges& OutputChanges() { return outputChanges; }

    std::vector<std::uint8_t> GetState();
    bool SetState(const std::vector<std::uint8_t>& bytes);

    // Parameter helpers through the edit controller.
    int ParameterCount() const;
    Steinberg::Vst::ParameterInfo ParameterInfoAt(int index) const;
    std::string ParameterText(Steinberg::Vst::ParamID id, double normalized) const;
    std::string ParameterTitle(int index) const;

    // Deactivates, terminates and releases every interface; idempotent.
    void Terminate();

private:
    friend class Vst3TestHost;
    Vst3Plugin() = default;
    template <typename Sample>
    Steinberg::tresult ProcessSamples(const Sample* const* in, Sample* const* out, int n);

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IUnitInfo* units = nullptr;
    Steinberg::FUnknown* hostContext = nullptr;
    bool separateController = false;
    bool active = false;
    bool processingOn = false;
    int channels = 2;
    Steinberg::int32 sampleSize = Steinberg::Vst::kSample32;
    double sampleRate = 44100.0;
    double tempo = 120.0;
    bool sendContext = true;
    Steinberg::int64 projectTime = 0;
    RecordingComponentHandler handler;
    FixedChanges inputChanges;
    FixedChanges outputChanges;
};

// Loads a VST 3 bundle the way a Linux host does and makes plug-in instances.
class Vst3TestHost {
public:
    Vst3TestHost();
    ~Vst3TestHost();
    Vst3TestHost(const Vst3TestHost&) = delete;
    Vst3TestHost& operator=(const Vst3TestHost&) = delete;

    // The shared library inside a bundle: <bundle>/Contents/x86_64-linux/<name>.so.
    static std::string LibraryOfBundle(const std::string& bundlePath);

    // dlopen, ModuleEntry, GetPluginFactory. False with Error() on failure.
    bool Load(const std::string& bundlePath);
    // Releases the factory, calls ModuleExit and closes the library.
    void Unload();
    bool Loaded() const { return library != nullptr; }
    const std::string& Error() const { return error; }

    Steinberg::IPluginFactory* Factory() const { return factory; }
    // Gives up the host's reference to the factory, keeping the module loaded.
    void ReleaseFactory();
    // A symbol of the loaded library (nullptr when absent).
    void* Symbol(const char* name) const;
    // The addresses the loaded library's segments span, [first, second);
    // {0, 0} when none is loaded. Taken before Unload, it tells the run loop
    // which handlers belonged to the module.
    std::pair<std::uintptr_t, std::uintptr_t> CodeSpan() const;

    // createInstance (IComponent), initialize with the host context, the
    // processor and controller interfaces, the component handler. Null on failure.
    std::unique_ptr<Vst3Plugin> CreatePlugin(int classIndex = 0);

private:
    void* library = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::FUnknown* hostApplication = nullptr;
    std::string error;
};

} // namespace SkarnTest
